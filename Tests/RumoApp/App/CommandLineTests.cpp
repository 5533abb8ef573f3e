// What the command line asks for: the first argument that decides, Qt's own options passed over.
#include "RumoApp/App/CommandLine.h"

#include <gtest/gtest.h>

using rumo::app::CommandLine;
using rumo::app::readCommandLine;
using Action = CommandLine::Action;

// Each row gives a whole argument list and the full result expected, message included. The rows
// with two arguments pin the order: "--version" before "--bogus" gives the version and no refusal,
// while "--bogus" before "--help" is refused. A lone "-" and an empty string count as unexpected
// arguments, not as options, and a newline comes back as "?" in the message.
TEST(CommandLine, TheFirstArgumentThatDecidesDecides) {
    const struct {
        std::vector<std::string> arguments;
        CommandLine read;
    } cases[] = {
        {{}, {}},
        {{"--help"}, {Action::usage, {}}},
        {{"-h", "--version"}, {Action::usage, {}}},
        {{"--version", "--bogus"}, {Action::version, {}}},
        {{"--bogus", "--help"}, {Action::refuse, "unknown option '--bogus'"}},
        {{"-v"}, {Action::refuse, "unknown option '-v'"}},
        {{"-"}, {Action::refuse, "unexpected argument '-'"}},
        {{""}, {Action::refuse, "unexpected argument ''"}},
        {{"Rumo.app"}, {Action::refuse, "unexpected argument 'Rumo.app'"}},
        {{"--help\n"}, {Action::refuse, "unknown option '--help?'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(readCommandLine(c.arguments), c.read);
    }
}

// Qt takes these out of the arguments itself; a value is the next argument, never an option of ours.
TEST(CommandLine, QtsOwnOptionsPassWithOneDashOrTwo) {
    // Values come as the next argument or after "=". In the last row "--help" is the title's
    // value, so it must not bring up the usage.
    const std::vector<std::vector<std::string>> starts = {
        {"-platform", "xcb"},
        {"--platform", "offscreen", "-display", ":1", "-reverse"},
        {"-style=Fusion", "-qmljsdebugger=port:1234", "--sync"},
        {"-qwindowtitle", "--help"},
    };
    for (const auto& arguments : starts) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        // The default result, the same as for no arguments at all.
        EXPECT_EQ(readCommandLine(arguments), CommandLine{});
    }
    EXPECT_EQ(readCommandLine({"-display"}),
              (CommandLine{Action::refuse, "option '-display' needs a value"}));
    // A known option's name as a prefix is not enough.
    EXPECT_EQ(readCommandLine({"-platformx"}), (CommandLine{Action::refuse, "unknown option '-platformx'"}));
}
