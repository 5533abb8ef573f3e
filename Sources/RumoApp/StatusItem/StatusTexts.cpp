/*
 * Builds three kinds of text from the same two pieces: a metric's prefix or display name, and its
 * figure or the dash. The single-figure functions fix the wording, and the list versions run them
 * over the readings through one joining helper. The guide starts from the finished label, so a
 * change to the label's wording reaches the guide by itself.
 */
#include "RumoApp/StatusItem/StatusTexts.h"

#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Strings/Strings.h"

namespace rumo::app {

namespace {

std::string prefix(MenuBarMetric metric) {
    switch (metric) {
    case MenuBarMetric::cpu:
        return "CPU ";
    case MenuBarMetric::memory:
        return ui::Strings::pick("MEM ", "内存 ");
    case MenuBarMetric::gpu:
        return "GPU ";
    case MenuBarMetric::download:
        return "\u2193";
    case MenuBarMetric::upload:
        return "\u2191";
    case MenuBarMetric::power:
        return "";
    }
    // Reached only by a value outside the enumerators; without a default case a compiler can warn
    // when a new metric is left out above.
    return "";
}

std::string figureText(const std::optional<Format::Quantity>& figure) {
    return figure ? figure->shortText() : std::string(StatusTexts::dash);
}

template <typename Text>
std::string joined(const std::vector<StatusReading>& readings, std::string_view separator, Text text) {
    std::string out;
    for (const StatusReading& reading : readings) {
        // Tests the text so far, so no separator leads or trails, and an empty list gives an empty
        // string.
        if (!out.empty()) {
            out += separator;
        }
        out += text(reading);
    }
    return out;
}

} // namespace

std::string StatusTexts::label(MenuBarMetric metric, const std::optional<Format::Quantity>& figure) {
    return prefix(metric) + figureText(figure);
}

std::string StatusTexts::guide(MenuBarMetric metric, const std::optional<Format::Quantity>& figure) {
    std::string text = label(metric, figure);
    // "CPU 23%" becomes "CPU 00%". Working byte by byte leaves the arrows whole, since the bytes
    // of a multi-byte UTF-8 character lie above 0x7F.
    for (char& c : text) {
        if (c >= '1' && c <= '9') {
            c = '0';
        }
    }
    return text;
}

std::string StatusTexts::accessibility(MenuBarMetric metric, const std::optional<Format::Quantity>& figure) {
    return ui::ControlPanel::name(metric) + " " + figureText(figure);
}

std::string StatusTexts::label(const std::vector<StatusReading>& readings) {
    return joined(readings, labelSeparator,
                  [](const StatusReading& reading) { return label(reading.metric, reading.figure); });
}

std::string StatusTexts::guide(const std::vector<StatusReading>& readings) {
    // Takes `roomFigure`, not the `figure` the label shows, so the reserved width follows a
    // separate value.
    return joined(readings, labelSeparator,
                  [](const StatusReading& reading) { return guide(reading.metric, reading.roomFigure); });
}

std::string StatusTexts::accessibility(const std::vector<StatusReading>& readings) {
    return joined(readings, accessibilitySeparator,
                  [](const StatusReading& reading) { return accessibility(reading.metric, reading.figure); });
}

} // namespace rumo::app
