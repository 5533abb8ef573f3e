/*
 * Picks the tray layout by finding out which program draws the tray. The process that owns the
 * watcher's name on the bus is looked up by its pid and its command line is searched for
 * xfce4-panel; the session's desktop names count only when that gives nothing.
 */
#include "RumoApp/StatusItem/StatusLayout.h"

#include "Platform/Proc/ProcFacts.h"
#include "RumoApp/StatusItem/StatusNotifierItem.h"

#include <QDBusConnectionInterface>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace rumo::app {
namespace {

// A command line is a few hundred bytes; more is not needed to know the program.
constexpr std::size_t commandLimit = 4096;

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

bool desktopIsXfce(std::string_view desktops) {
    while (!desktops.empty()) {
        const auto colon = desktops.find(':');
        const std::string_view name = desktops.substr(0, colon);
        // Length 4 together with the search means equality, so "ubuntu:XFCE" matches at its second
        // name while "xfce4" does not.
        if (name.size() == 4 && containsIgnoringCase(name, "xfce")) { // the whole name, in any case
            return true;
        }
        desktops = colon == std::string_view::npos ? std::string_view() : desktops.substr(colon + 1);
    }
    return false;
}

} // namespace

StatusItem::Layout StatusLayout::forHost(std::string_view desktops, std::string_view watcherCommand) {
    // xfce4-panel's Status Tray plugin runs in the panel's plugin wrapper (…/xfce4/panel/wrapper-2.0), or in
    // the panel itself when built in.
    const bool xfceHost = containsIgnoringCase(watcherCommand, "xfce4-panel") ||
                          containsIgnoringCase(watcherCommand, "xfce4/panel/");
    // A known watcher outranks the desktop's name: on Xfce with another program's watcher the
    // strip is used.
    return xfceHost || (watcherCommand.empty() && desktopIsXfce(desktops))
               ? StatusItem::Layout::squarePerFigure
               : StatusItem::Layout::strip;
}

StatusItem::Layout StatusLayout::running(const QDBusConnection& bus) {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    return forHost(desktops ? desktops : "", watcherCommand(bus));
}

std::string StatusLayout::watcherCommand(const QDBusConnection& bus) {
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon) {
        return {};
    }
    // This call waits for the bus daemon's answer; a name without an owner comes back as an
    // invalid reply.
    const QDBusReply<uint> pid = daemon->servicePid(QString::fromLatin1(sni::watcherService));
    if (!pid.isValid() || pid.value() == 0) {
        return {};
    }
    return sys::ProcFacts(sys::Root::system()).commandLine(static_cast<int>(pid.value()), commandLimit);
}

} // namespace rumo::app
