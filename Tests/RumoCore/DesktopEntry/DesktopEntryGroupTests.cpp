/*
 * Checks which lines desktopEntryGroup picks out of a text and what it trims from them. read()
 * flattens the result to plain pairs so that a whole group compares at once, and it keeps nullopt,
 * where no header matched, apart from an empty list, where the header was there with nothing under
 * it.
 */
#include "RumoCore/DesktopEntry/DesktopEntryGroup.h"

#include <gtest/gtest.h>

namespace rumo {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// The return sits in the default blanks because lines are cut at "\n": "A=1\r" has to give "1".
std::optional<Lines> read(std::string_view text, std::string_view blanks = " \t\r") {
    auto group = desktopEntryGroup(text, blanks);
    if (!group) {
        return std::nullopt;
    }
    Lines lines;
    for (const DesktopEntryLine& line : *group) {
        lines.emplace_back(line.key, line.value);
    }
    return lines;
}

TEST(DesktopEntryGroup, KeepsTheGroupsLinesInOrderAsWritten) {
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<Lines> lines;
    };
    // "[Desktop Entry ]" does not open the group, for its space is inside the brackets, where
    // trimming the line does not reach.
    const Case cases[] = {
        {"repeats, localised keys and escapes stay; comments and other groups do not",
         "# c\n[Desktop Entry]\nName=A\nName[de]=B\nExec = \"/a b\" \\s%U\n#Icon=x\nName=C\n"
         "[Desktop Action x]\nExec=/other\n",
         Lines{{"Name", "A"}, {"Name[de]", "B"}, {"Exec", "\"/a b\" \\s%U"}, {"Name", "C"}}},
        {"a group that comes back is read again", "[Desktop Entry]\nA=1\n[Other]\nA=2\n[Desktop Entry]\nA=3",
         Lines{{"A", "1"}, {"A", "3"}}},
        {"line ends with a return, lines without '=', an empty key and value",
         "[Desktop Entry]\r\nA=1\r\nno equals\r\n=v\r\nB=\r\n", Lines{{"A", "1"}, {"", "v"}, {"B", ""}}},
        {"a value keeps its '=' and inner spaces", "[Desktop Entry]\nExec=env X=1  a\n",
         Lines{{"Exec", "env X=1  a"}}},
        {"an empty group is still a group", "[Desktop Entry]\n", Lines{}},
        {"keys outside the group", "Exec=/a\n[Desktop Entry ]\nIcon=a\n", std::nullopt},
        {"no text", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), c.lines) << c.name;
    }
}

TEST(DesktopEntryGroup, TrimsOnlyTheBlanksItIsGiven) {
    // With the default blanks "\v" spoils the first header, so the second one opens the group.
    // With the wider set both match and the entries come out the same, only trimmed further.
    const std::string_view text = "\v[Desktop Entry]\n[Desktop Entry]\n\fIcon\v= a\f\n\tExec =\t/b \n";
    EXPECT_EQ(read(text), (Lines{{"\fIcon\v", "a\f"}, {"Exec", "/b"}}));
    EXPECT_EQ(read(text, " \t\n\v\f\r"), (Lines{{"Icon", "a"}, {"Exec", "/b"}}));
    EXPECT_EQ(read("\v[Desktop Entry]\nA=1\n"), std::nullopt);
}

} // namespace
} // namespace rumo
