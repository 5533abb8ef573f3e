#include "Platform/Autostart/DesktopEntry.h"

#include "RumoCore/DesktopEntry/DesktopEntryGroup.h"
#include "RumoCore/Text/Utf8.h"

namespace rumo::sys {

namespace {

// The string escapes every value may carry. An unknown escape is kept as it stands.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (char c = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Keeping the backslash lets a quoting escape written only once, such as \$ inside
            // quotes, reach execProgram's quote handling intact.
            out += '\\';
            out += c;
        }
    }
    return out;
}

// Shared by execValue and execProgram, so that what one escapes the other unescapes.
bool quotedSpecial(char c) {
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

} // namespace

std::optional<std::map<std::string, std::string>> desktopEntryKeys(std::string_view text) {
    auto lines = desktopEntryGroup(text);
    if (!lines) {
        return std::nullopt;
    }
    std::map<std::string, std::string> keys;
    for (DesktopEntryLine& line : *lines) {
        // The first occurrence of a key counts.
        keys.emplace(std::move(line.key), std::move(line.value));
    }
    return keys;
}

std::string execValue(std::string_view program) {
    // Quoting first, then the string escapes over the whole value.
    std::string quoted = "\"";
    // A path /opt/a$b becomes "/opt/a\$b" here and "/opt/a\\$b" after the loop below. A backslash
    // in the path ends up as four.
    for (char c : program) {
        if (quotedSpecial(c)) {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%'; // "%%" is a literal percent sign, not a field code
        }
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::optional<std::string> execProgram(std::string_view value) {
    const std::string text = unescaped(value);
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return std::nullopt;
    }
    std::string argument;
    if (text[i] == '"') {
        // Reading stops at the closing quote, so arguments after the program are ignored.
        for (++i;; ++i) {
            if (i == text.size()) {
                return std::nullopt; // unterminated
            }
            if (text[i] == '"') {
                break;
            }
            // Stepping over the backslash appends the next character untested, so an escaped quote
            // does not end the argument.
            if (text[i] == '\\' && i + 1 < text.size() && quotedSpecial(text[i + 1])) {
                ++i;
            }
            argument += text[i];
        }
    } else {
        // With no space after the program, find gives npos and substr stops at the end of the
        // text.
        argument = text.substr(i, text.find(' ', i) - i);
    }
    std::string program;
    // Each "%%" shrinks to one percent sign, so 50%% gives 50%; a single one stays as it is.
    for (std::size_t k = 0; k < argument.size(); ++k) {
        program += argument[k];
        if (argument[k] == '%' && k + 1 < argument.size() && argument[k + 1] == '%') {
            ++k;
        }
    }
    return program;
}

// The result is a phrase that registerEntry puts after "its path"; nothing means the path is
// accepted.
std::optional<std::string> execProblem(std::string_view program) {
    if (!isUtf8(program)) {
        return "is not UTF-8, and desktop launchers refuse such an Exec line";
    }
    if (program.find('%') != std::string_view::npos) {
        return "holds a '%', which some desktop launchers do not read back from the \"%%\" it is written as";
    }
    return std::nullopt;
}

} // namespace rumo::sys
