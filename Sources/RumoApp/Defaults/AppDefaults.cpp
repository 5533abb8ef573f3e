/*
 * Turns typed values into texts in QSettings and back. Records pass through encoded and decoded as
 * JSON, while the panel frame has a plain format of four numbers. Reading treats stored text as
 * unreliable: whatever is absent, malformed or out of bounds comes back as none, so callers need a
 * fallback.
 */
#include "RumoApp/Defaults/AppDefaults.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <nlohmann/json.hpp>

namespace rumo::app {
namespace {

QString qKey(std::string_view key) {
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

template <class T> std::optional<T> decoded(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    try {
        // Both broken JSON and JSON of the wrong shape throw here, and both end as none.
        return nlohmann::json::parse(*text).get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class T> std::optional<std::string> encoded(const T& value) {
    try {
        return nlohmann::json(value).dump();
    } catch (const std::exception&) {
        return std::nullopt; // a scale that is not a number has no JSON form
    }
}

} // namespace

AppDefaults::AppDefaults(QSettings& settings)
    : settings_(settings) {}

std::optional<std::string> AppDefaults::text(std::string_view key) const {
    const QVariant value = settings_.value(qKey(key));
    // An invalid QVariant is how QSettings reports an absent key when no default is given.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void AppDefaults::setText(std::string_view key, const std::string& value) {
    settings_.setValue(qKey(key), QString::fromStdString(value));
}

bool AppDefaults::flag(std::string_view key) const {
    return settings_.value(qKey(key), false).toBool();
}

void AppDefaults::setFlag(std::string_view key, bool value) {
    settings_.setValue(qKey(key), value);
}

void AppDefaults::remove(std::string_view key) {
    settings_.remove(qKey(key));
}

void AppDefaults::sync() {
    settings_.sync();
}

std::optional<ui::Rect> AppDefaults::panelFrame() const {
    const auto saved = text(panelFrameKey);
    if (!saved) {
        return std::nullopt;
    }
    // Empty parts are skipped, so extra spaces do no harm: "10 20  300 400" still gives x 10, y
    // 20, width 300, height 400.
    const QStringList parts = QString::fromStdString(*saved).split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    // Only the size must be positive; a negative x or y is accepted as a position.
    if (numbers[2] <= 0 || numbers[3] <= 0) {
        return std::nullopt;
    }
    return ui::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void AppDefaults::setPanelFrame(const ui::Rect& frame) {
    // Rounds to whole numbers because panelFrame reads with toInt: 100.5 is stored as "101",
    // whereas a text such as "100.500000" would be refused on reading.
    const auto whole = [](double v) { return std::to_string(std::lround(v)); };
    setText(panelFrameKey,
            whole(frame.x) + " " + whole(frame.y) + " " + whole(frame.width) + " " + whole(frame.height));
}

std::optional<LayoutChoice>
AppDefaults::layoutChoice(const std::function<bool(const LayoutCandidate&)>& offers) const {
    auto choice = decoded<LayoutChoice>(text(layoutChoiceKey));
    // The comparisons are negated so that a NaN scale, which fails every comparison, is refused
    // too; 0.45 and 1.3 themselves pass. offers is asked only once the choice has decoded.
    if (!choice || !offers(choice->candidate) || !(choice->scale >= lowestRestoredScale) ||
        !(choice->scale <= highestRestoredScale)) {
        return std::nullopt;
    }
    return choice;
}

void AppDefaults::setLayoutChoice(const LayoutChoice& choice) {
    if (auto json = encoded(choice)) {
        setText(layoutChoiceKey, *json);
    } else {
        // Removing the key keeps an earlier choice from being restored in place of the one that
        // could not be stored.
        remove(layoutChoiceKey);
    }
}

std::optional<ui::MachineShape> AppDefaults::machineShape() const {
    // Unlike layoutChoice, this checks no ranges: a shape that decodes is returned as stored.
    return decoded<ui::MachineShape>(text(machineShapeKey));
}

void AppDefaults::setMachineShape(const ui::MachineShape& shape) {
    if (auto json = encoded(shape)) {
        setText(machineShapeKey, *json);
    } else {
        // As with the layout choice, a failed encoding leaves no older shape behind.
        remove(machineShapeKey);
    }
}

} // namespace rumo::app
