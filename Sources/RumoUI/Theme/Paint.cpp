/*
 * Builds the named paints and gives them value equality and a matching hash. Both look only at
 * what the kind uses: group and count for core, the wrapped paint for faded, nothing beyond the
 * kind for the rest.
 */
#include "RumoUI/Theme/Paint.h"

#include "RumoUI/Geometry/HashMix.h"

namespace rumo::ui {

const Paint Paint::ink{Kind::ink};
const Paint Paint::secondary{Kind::secondary};
const Paint Paint::track{Kind::track};
const Paint Paint::badge{Kind::badge};
const Paint Paint::performance{Kind::performance};
const Paint Paint::efficiency{Kind::efficiency};
const Paint Paint::gpu{Kind::gpu};
const Paint Paint::normal{Kind::normal};
const Paint Paint::warning{Kind::warning};
const Paint Paint::critical{Kind::critical};

Paint Paint::core(int group, int of) {
    return Paint(Kind::core, group, of, nullptr);
}

Paint Paint::faded(const Paint& paint) {
    return Paint(Kind::faded, 0, 0, std::make_shared<const Paint>(paint));
}

bool Paint::operator==(const Paint& other) const {
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
    case Kind::core:
        return group_ == other.group_ && of_ == other.of_;
    case Kind::faded:
        // Copies share inner_, so the pointer test settles them without recursion; fades built
        // separately are compared by content.
        return inner_ == other.inner_ || *inner_ == *other.inner_;
    default:
        return true;
    }
}

} // namespace rumo::ui

std::size_t std::hash<rumo::ui::Paint>::operator()(const rumo::ui::Paint& paint) const noexcept {
    using Kind = rumo::ui::Paint::Kind;
    std::size_t seed = std::hash<int>{}(static_cast<int>(paint.kind()));
    if (paint.kind() == Kind::core) {
        rumo::ui::hashField(seed, paint.group());
        rumo::ui::hashField(seed, paint.of());
    } else if (paint.kind() == Kind::faded) {
        // Hashes the inner paint's content, not its address, because equal fades may hold
        // different pointers.
        rumo::ui::hashMix(seed, (*this)(paint.inner()));
    }
    return seed;
}
