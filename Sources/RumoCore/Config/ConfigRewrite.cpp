#include "RumoCore/Config/ConfigRewrite.h"

#include "RumoCore/Json5/Json5.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace rumo {

namespace {

// The file's structure as the reader sees it: punctuation, strings and the words between them (numbers,
// names, unquoted keys). White space and comments separate tokens and are kept aside.
struct Token {
    enum class Kind { openObject, closeObject, openList, closeList, colon, comma, string, word };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

struct Comment {
    std::size_t begin;
    std::size_t end; // a line comment ends before its line break
    bool line;
};

struct Lexed {
    std::vector<Token> tokens;
    std::vector<Comment> comments;
};

using Kind = Token::Kind;

std::size_t lineBreakLength(std::string_view rest) {
    if (rest.starts_with('\n') || rest.starts_with('\r')) {
        return 1;
    }
    return rest.starts_with("\u2028") || rest.starts_with("\u2029") ? 3 : 0;
}

std::optional<Kind> punctuation(char c) {
    switch (c) {
    case '{':
        return Kind::openObject;
    case '}':
        return Kind::closeObject;
    case '[':
        return Kind::openList;
    case ']':
        return Kind::closeList;
    case ':':
        return Kind::colon;
    case ',':
        return Kind::comma;
    default:
        return std::nullopt;
    }
}

bool endsWord(std::string_view rest) {
    return Json5::spaceLength(rest) > 0 || rest.starts_with("//") || rest.starts_with("/*") ||
           rest.starts_with('"') || rest.starts_with('\'') || punctuation(rest.front());
}

// None when a string or a block comment never ends: past that point nothing can be told apart.
std::optional<Lexed> lex(std::string_view text) {
    Lexed out;
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        if (std::size_t space = Json5::spaceLength(rest)) {
            i += space;
        } else if (rest.starts_with("//")) {
            std::size_t end = i + 2;
            while (end < text.size() && lineBreakLength(text.substr(end)) == 0) {
                ++end;
            }
            out.comments.push_back({i, end, true});
            i = end;
        } else if (rest.starts_with("/*")) {
            std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            out.comments.push_back({i, close + 2, false});
            i = close + 2;
        } else if (rest.front() == '"' || rest.front() == '\'') {
            std::size_t end = i + 1;
            while (true) {
                if (end >= text.size() || text[end] == '\n' || text[end] == '\r') {
                    return std::nullopt;
                }
                if (text[end] == rest.front()) {
                    ++end;
                    break;
                }
                // An escape takes the next character, or a whole CR LF line continuation.
                end += text[end] != '\\' ? 1 : text.substr(end + 1).starts_with("\r\n") ? 3 : 2;
            }
            out.tokens.push_back({Kind::string, i, end});
            i = end;
        } else if (auto kind = punctuation(rest.front())) {
            out.tokens.push_back({*kind, i, i + 1});
            ++i;
        } else {
            std::size_t end = i + 1;
            while (end < text.size() && !endsWord(text.substr(end))) {
                ++end;
            }
            out.tokens.push_back({Kind::word, i, end});
            i = end;
        }
    }
    return out;
}

// The key a key token stands for, decoded by the reader itself so escapes and quoting agree with it.
std::optional<std::string> keyOf(std::string_view token) {
    try {
        nlohmann::json object = Json5::parse("{" + std::string(token) + ":0}");
        if (object.is_object() && object.size() == 1) {
            return object.begin().key();
        }
    } catch (const Json5Error&) {
    }
    return std::nullopt;
}

struct Member {
    std::size_t keyBegin;
    std::size_t colonEnd;
    std::size_t valueBegin;
    std::size_t valueEnd;
    bool comma;
};

// The blanks that open the line holding `at`.
std::string_view indentation(std::string_view text, std::size_t at) {
    std::size_t start = text.find_last_of("\n\r", at == 0 ? 0 : at - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::size_t end = text.find_first_not_of(" \t", start);
    return text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
}

// Only blanks between the line's start and `at`.
bool opensLine(std::string_view text, std::size_t at) {
    std::size_t before = text.find_last_not_of(" \t", at == 0 ? 0 : at - 1);
    return at == 0 || before == std::string_view::npos || text[before] == '\n' || text[before] == '\r';
}

std::string replaced(std::string_view text, const Member& member, const std::vector<Comment>& comments,
                     std::string_view value) {
    auto within = [&](const Comment& comment, std::size_t begin, std::size_t end) {
        return comment.begin >= begin && comment.end <= end;
    };
    bool commentBeforeValue = false;
    for (const Comment& comment : comments) {
        commentBeforeValue = commentBeforeValue || within(comment, member.colonEnd, member.valueBegin);
    }
    // One space after the colon, unless a comment sits there: then only the value changes.
    std::string out(text.substr(0, commentBeforeValue ? member.valueBegin : member.colonEnd));
    if (!commentBeforeValue) {
        out += ' ';
    }
    out += value;
    // Comments inside the old value (a list spread over lines) follow the new one, each line comment
    // closed by a line break at the key's indentation.
    const std::string_view indent = indentation(text, member.keyBegin);
    bool freshLine = false;
    for (const Comment& comment : comments) {
        if (!within(comment, member.valueBegin, member.valueEnd)) {
            continue;
        }
        if (!freshLine) {
            out += ' ';
        }
        out += text.substr(comment.begin, comment.end - comment.begin);
        freshLine = comment.line;
        if (comment.line) {
            out += '\n';
            out += indent;
        }
    }
    out += text.substr(member.valueEnd);
    return out;
}

bool isPlainKey(std::string_view key) {
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    };
    if (key.empty() || !letter(key.front())) {
        return false;
    }
    for (char c : key) {
        if (!letter(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

std::string appended(std::string_view text, std::size_t brace, const std::optional<Member>& last,
                     std::string_view key, std::string_view value) {
    std::string out;
    if (last && !last->comma) {
        // The entry before the new one needs its comma, or the file stops reading.
        out.append(text.substr(0, last->valueEnd));
        out += ',';
        out.append(text.substr(last->valueEnd, brace - last->valueEnd));
    } else {
        out.append(text.substr(0, brace));
    }
    if (!opensLine(text, brace)) {
        out += '\n';
    }
    out += "  ";
    out +=
        isPlainKey(key)
            ? std::string(key)
            : nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += ": ";
    out += value;
    out += ",\n}";
    out.append(text.substr(brace + 1));
    return out;
}

} // namespace

std::optional<std::string> rewriteKey(std::string_view text, std::string_view key, std::string_view value) {
    auto lexed = lex(text);
    if (!lexed) {
        return std::nullopt;
    }
    const std::vector<Token>& tokens = lexed->tokens;
    if (tokens.empty() || tokens[0].kind != Kind::openObject) {
        return std::nullopt;
    }
    std::size_t pos = 1;
    std::optional<Member> last;
    while (pos < tokens.size() && tokens[pos].kind != Kind::closeObject) {
        const Token& keyToken = tokens[pos];
        if ((keyToken.kind != Kind::string && keyToken.kind != Kind::word) || pos + 1 >= tokens.size() ||
            tokens[pos + 1].kind != Kind::colon) {
            return std::nullopt;
        }
        const std::size_t colonEnd = tokens[pos + 1].end;
        pos += 2;
        // The value runs to the comma or brace that closes the member; lists and objects nest.
        const std::size_t first = pos;
        std::vector<Kind> open;
        for (; pos < tokens.size(); ++pos) {
            Kind kind = tokens[pos].kind;
            if (open.empty() && (kind == Kind::comma || kind == Kind::closeObject)) {
                break;
            }
            if (kind == Kind::openObject || kind == Kind::openList) {
                open.push_back(kind);
            } else if (kind == Kind::closeObject || kind == Kind::closeList) {
                Kind opener = kind == Kind::closeObject ? Kind::openObject : Kind::openList;
                if (open.empty() || open.back() != opener) {
                    return std::nullopt;
                }
                open.pop_back();
            }
        }
        if (pos >= tokens.size() || pos == first) {
            return std::nullopt;
        }
        Member member{keyToken.begin, colonEnd, tokens[first].begin, tokens[pos - 1].end,
                      tokens[pos].kind == Kind::comma};
        if (keyOf(text.substr(keyToken.begin, keyToken.end - keyToken.begin)) == key) {
            return replaced(text, member, lexed->comments, value); // the first wins, as when reading
        }
        last = member;
        if (member.comma) {
            ++pos;
        }
    }
    if (pos >= tokens.size()) {
        return std::nullopt; // no closing brace
    }
    return appended(text, tokens[pos].begin, last, key, value);
}

} // namespace rumo
