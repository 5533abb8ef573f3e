#pragma once
// The panel's remembered values, typed: the layout choice, the machine shape, the panel's frame and the
// one-launch "startHidden" flag, over the user defaults' QSettings (UserDefaults::open(), the INI file at
// ~/.local/state/rumo/defaults.ini). Values are texts (JSON for the records). Main thread.

#include "RumoCore/LayoutLadder/LayoutRecords.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/MachineShape.h"

#include <QSettings>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::app {

class AppDefaults {
public:
    static constexpr std::string_view layoutChoiceKey = "layoutChoice";
    static constexpr std::string_view machineShapeKey = "machineShape";
    static constexpr std::string_view startHiddenKey = "startHidden";
    static constexpr std::string_view lastUpdateCheckKey = "lastUpdateCheck";
    // The panel's frame, "x y width height" in whole points.
    static constexpr std::string_view panelFrameKey = "RumoPanel";

    // `settings` must outlive it.
    explicit AppDefaults(QSettings& settings);

    std::optional<std::string> text(std::string_view key) const;
    void setText(std::string_view key, const std::string& value);
    bool flag(std::string_view key) const;
    void setFlag(std::string_view key, bool value);
    void remove(std::string_view key);
    // Writes what changed to the file now.
    void sync();

    // The saved panel frame; none when absent or not four whole numbers with a positive size.
    std::optional<ui::Rect> panelFrame() const;
    void setPanelFrame(const ui::Rect& frame);

    // The saved layout choice when it decodes, `offers` takes its candidate and its scale is in the range a
    // panel can be restored at; else none.
    std::optional<LayoutChoice> layoutChoice(const std::function<bool(const LayoutCandidate&)>& offers) const;
    // Stores the choice's JSON, or removes the key when it cannot be encoded.
    void setLayoutChoice(const LayoutChoice& choice);

    // The saved machine shape when it decodes.
    std::optional<ui::MachineShape> machineShape() const;
    void setMachineShape(const ui::MachineShape& shape);

    static constexpr double lowestRestoredScale = 0.45;
    static constexpr double highestRestoredScale = 1.3;

private:
    QSettings& settings_;
};

} // namespace rumo::app
