#pragma once
// A colour by name: scenes store paints, views resolve them through PanelStyle::color for the appearance.

#include <cstddef>
#include <functional>
#include <memory>

namespace rumo::ui {

class Paint {
public:
    enum class Kind {
        core,
        faded,
        ink,
        secondary,
        track,
        badge,
        performance,
        efficiency,
        gpu,
        normal,
        warning,
        critical
    };

    // The plain cases.
    constexpr Paint(Kind plain)
        : kind_(plain) {} // NOLINT(google-explicit-constructor): reads as a case
    static Paint core(int group, int of);
    static Paint faded(const Paint& paint);

    static const Paint ink, secondary, track, badge, performance, efficiency, gpu, normal, warning, critical;

    Kind kind() const { return kind_; }
    int group() const { return group_; }           // core only
    int of() const { return of_; }                 // core only
    const Paint& inner() const { return *inner_; } // faded only

    bool operator==(const Paint& other) const;

private:
    Paint(Kind kind, int group, int of, std::shared_ptr<const Paint> inner)
        : kind_(kind)
        , group_(group)
        , of_(of)
        , inner_(std::move(inner)) {}

    Kind kind_;
    int group_ = 0;
    int of_ = 0;
    std::shared_ptr<const Paint> inner_; // shared: paints are values and never change
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::Paint> {
    std::size_t operator()(const rumo::ui::Paint& paint) const noexcept;
};
