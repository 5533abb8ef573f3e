/*
 * Turns the arguments into one CommandLine in a single left-to-right pass that stops at the first
 * argument that settles the outcome. Names are looked up in three tables of Qt options, since each
 * form needs different handling: a separate value, no value, or a value joined by "=". Nothing
 * here prints or exits; the result carries the action and, for a refusal, its text.
 */
#include "RumoApp/App/CommandLine.h"

#include "Platform/Text/DrawnNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rumo::app {
namespace {

// Qt's options that take the next argument as their value, and those that take none.
constexpr std::array<std::string_view, 12> qtWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array<std::string_view, 5> qtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// Qt's options written as name=value.
constexpr std::array<std::string_view, 5> qtJoined = {
    "style=", "stylesheet=", "qmljsdebugger=", "dialogs=", "fontengine="};

template <std::size_t n> bool among(const std::array<std::string_view, n>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A prefix test, so "style=" with nothing after it passes too; the value is left for Qt to judge.
bool joined(std::string_view name) {
    return std::any_of(qtJoined.begin(), qtJoined.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

CommandLine refuse(std::string why) {
    // An argument may hold anything; the refusal stays one line on the terminal, in its own order.
    sys::mendName(why);
    return {CommandLine::Action::refuse, std::move(why)};
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            return {CommandLine::Action::usage, {}};
        }
        if (argument == "--version") {
            return {CommandLine::Action::version, {}};
        }
        // The size test comes first, so an empty argument is refused before its first character is
        // read; a lone "-" is refused here too.
        if (argument.size() < 2 || argument[0] != '-') {
            return refuse("unexpected argument '" + argument + "'");
        }
        // Qt reads "--name" as "-name".
        std::string_view name(argument);
        // "--platform" and "-platform" both become "platform"; a bare "--" leaves an empty name,
        // which matches no table and is refused as unknown.
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (among(qtWithValue, name)) {
            // The increment also steps over the value, so it is never judged as an option:
            // "-platform --help" takes "--help" as the platform's name and starts the app. With
            // "-platform" last, i reaches the size and there is no value to skip.
            if (++i == arguments.size()) {
                return refuse("option '" + argument + "' needs a value");
            }
        } else if (!among(qtFlags, name) && !joined(name)) {
            return refuse("unknown option '" + argument + "'");
        }
    }
    // No argument decided otherwise, so the defaults stand: Action::start and an empty refusal.
    return {};
}

std::string usageText() {
    return "Usage: rumo [--help | --version] [Qt options]\n"
           "A system monitor: figures in the tray and a floating panel.\n"
           "\n"
           "  -h, --help     print this text and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "Started while a copy runs, it brings that copy's panel forward and exits. A running copy takes\n"
           "requests on the session bus (show, toggle, size, update, quit; see the README). Qt's own "
           "options,\n"
           "such as -platform NAME or -display DISPLAY, are passed to Qt.\n";
}

std::string versionText() {
    return std::string("rumo ") + RUMO_VERSION + "\n";
}

} // namespace rumo::app
