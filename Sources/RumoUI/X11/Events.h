#pragma once
// What the server tells the application about windows: asking for the notices Qt does not ask for, and
// reading the ones a native event filter is handed as plain values.

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <optional>

namespace rumo::x11 {

// Asks for a window's visibility (covered, partly covered, uncovered), expose or property notices, or
// stops asking; the rest of what it asks for stays.
enum class Notices { visibility, exposure, properties };
void followNotices(std::uint32_t window, Notices notices, bool follow);
// Asks for property notices of the root window, which Qt does already, but say so anyway.
void followRootProperties();

struct Event {
    enum class Kind { expose, visibility, property, other };
    Kind kind = Kind::other;
    std::uint32_t window = 0;
    std::uint32_t atom = 0;     // the property's, for a property notice
    bool fullyObscured = false; // for a visibility notice
    QRect rect;                 // the area, in the window's pixels, for an expose
    bool operator==(const Event&) const = default;
};

// The event a native event filter is given; none when it is not an X event.
std::optional<Event> decode(const QByteArray& eventType, const void* message);

} // namespace rumo::x11
