#include "RumoApp/StatusItem/TrayColors.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace rumo::app {

namespace {

xcb_atom_t existingAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

std::optional<QColor> TrayColors::foreground(std::span<const std::uint32_t> values) {
    if (values.size() < 3) {
        return std::nullopt;
    }
    auto channel = [](std::uint32_t value) {
        return static_cast<quint16>(std::min<std::uint32_t>(value, 0xFFFF));
    };
    return QColor::fromRgba64(channel(values[0]), channel(values[1]), channel(values[2]));
}

ui::ColorScheme TrayColors::barOf(const QColor& foreground) {
    // Brightness by the sRGB weights, on the encoded values: text brighter than mid-grey sits on a dark bar.
    const double brightness =
        0.2126 * foreground.redF() + 0.7152 * foreground.greenF() + 0.0722 * foreground.blueF();
    return brightness > 0.5 ? ui::ColorScheme::dark : ui::ColorScheme::light;
}

std::optional<ui::ColorScheme> TrayColors::bar() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::nullopt;
    }
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    const xcb_atom_t selection = existingAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    const xcb_atom_t colors = existingAtom(connection, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colors == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
    if (tray == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> values = cardinals(connection, tray, colors);
    const std::optional<QColor> foregroundColor = foreground(values);
    if (!foregroundColor) {
        return std::nullopt;
    }
    return barOf(*foregroundColor);
}

} // namespace rumo::app
