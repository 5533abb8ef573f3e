/*
 * Parses JSON5 text into a nlohmann::json value by recursive descent in a single pass. The entry
 * point hands the text to a reader that first checks the encoding of the whole text, then skips
 * space and comments, reads one value and insists that nothing else follows. All parsing steps
 * share one byte position, and each leaves it just past what it consumed, so they must run in text
 * order. Any problem throws an error that carries a line and column, so no partial value is
 * returned.
 */
#include "RumoCore/Json5/Json5.h"

#include "RumoCore/Text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rumo {

// The position goes into the message for people and is also kept as numbers for callers.
Json5Error::Json5Error(const std::string& problem, std::size_t line, std::size_t column)
    : std::runtime_error(problem + " at line " + std::to_string(line) + ", column " + std::to_string(column))
    , line_(line)
    , column_(column) {}

namespace {

using json = nlohmann::json;

// Joins the payload bits of one UTF-8 sequence. The length must come from utf8SequenceLength and
// be 1 to 4, since the bytes are not checked here and the default case reads four. E2 82 AC gives
// 2 << 12 | 2 << 6 | 0x2C, which is 0x20AC.
char32_t decode(std::string_view text, std::size_t length) {
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// The inverse of decode: 0xE9 becomes C3 A9. It encodes whatever it is given, so callers must have
// ruled out lone surrogates, which would make the output invalid UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// White space beyond ASCII: no-break space, byte-order mark, line and paragraph separators and the
// other space separators.
bool isUnicodeSpace(char32_t c) {
    return c == 0xA0 || c == 0xFEFF || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Identifier characters: ASCII letters, '$', '_', and any other character beyond ASCII that is not white
// space; digits after the first.
bool isIdentifierStart(char32_t c) {
    return isAsciiLetter(c) || c == '$' || c == '_' || (c >= 0x80 && !isUnicodeSpace(c));
}
bool isIdentifierPart(char32_t c) {
    return isIdentifierStart(c) || isDigit(c);
}

// Gives -1 for anything that is not a hexadecimal digit, including the '\0' that peek returns at
// the end, so digit loops stop there.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Holds the state of one parse. The text is only viewed and must outlive the reader, while the
// strings in the resulting value are copies. Depth is passed down as an argument rather than
// stored, so leaving a list or object needs no cleanup.
class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text) {}

    json document() {
        // This has to come first: the later steps decode characters without checking them, and a
        // sequence length of 0 would leave them stuck or reading wrong bytes.
        checkEncoding();
        if (text_.starts_with("\xEF\xBB\xBF")) {
            pos_ = 3;
        }
        json value = parseValue(0);
        skipSpace();
        // Only space and comments may follow the value, so "{} {}" fails at the second brace.
        if (pos_ < text_.size()) {
            fail("Unexpected " + describe(pos_) + " after the value");
        }
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const { failAt(problem, pos_); }

    [[noreturn]] void failAt(const std::string& problem, std::size_t at) const {
        std::size_t line = 1;
        std::size_t column = 1;
        // Editors do not show a byte-order mark, so it takes no column.
        std::size_t first = text_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        for (std::size_t i = first; i < at && i < text_.size(); ++i) {
            char c = text_[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) {
                ++line;
                column = 1;
            } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++column; // one per character, not per byte
            }
        }
        throw Json5Error(problem, line, column);
    }

    std::string describe(std::size_t at) const {
        if (at >= text_.size()) {
            return "end of text";
        }
        unsigned char c = static_cast<unsigned char>(text_[at]);
        if (c >= 0x21 && c < 0x7F) {
            return std::string("character '") + static_cast<char>(c) + "'";
        }
        // A space, a control character or one beyond ASCII is named by its code, as it may not be
        // visible in a message.
        char32_t code = decode(text_.substr(at), utf8SequenceLength(text_.substr(at)));
        char hex[16];
        auto end = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(code), 16).ptr;
        std::string digits(hex, end);
        for (char& d : digits) {
            d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
        }
        // Pads to the usual four digits: a tab reads U+0009, a no-break space U+00A0.
        return "character U+" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
    }

    void checkEncoding() {
        for (std::size_t i = 0; i < text_.size();) {
            std::size_t length = utf8SequenceLength(text_.substr(i));
            if (length == 0) {
                // Throwing here also keeps the loop moving, since a length of 0 would never
                // advance it.
                failAt("Invalid UTF-8", i);
            }
            i += length;
        }
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' past the end lets callers compare against a given character without a bounds check.
    // A NUL byte in the text looks the same, so telling the two apart takes atEnd.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    // The character at the position and its length in bytes; the text is valid UTF-8 by now.
    char32_t codeAt(std::size_t at, std::size_t* length) const {
        std::string_view rest = text_.substr(at);
        *length = utf8SequenceLength(rest);
        return *length == 0 ? 0 : decode(rest, *length);
    }

    bool atLineTerminator() const {
        char c = peek();
        return c == '\n' || c == '\r' || text_.substr(pos_).starts_with("\u2028") ||
               text_.substr(pos_).starts_with("\u2029");
    }

    void skipSpace() {
        while (!atEnd()) {
            char c = peek();
            if (std::size_t space = Json5::spaceLength(text_.substr(pos_))) {
                pos_ += space;
            } else if (c == '/' && peek(1) == '/') {
                // Stops before the line break, which the next turn of the outer loop skips as
                // space. Stepping by bytes is fine, because no continuation byte can look like the
                // start of a terminator.
                while (!atEnd() && !atLineTerminator()) {
                    ++pos_;
                }
            } else if (c == '/' && peek(1) == '*') {
                std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) {
                    fail("Unterminated comment");
                }
                pos_ = close + 2;
            } else {
                return;
            }
        }
    }

    // The first character decides the kind of value. The depth is the number of lists and objects
    // already open around it, so only the two container cases add one.
    json parseValue(int depth) {
        skipSpace();
        if (atEnd()) {
            fail("Unexpected end of text");
        }
        char c = peek();
        if (c == '{') {
            return parseObject(depth + 1);
        }
        if (c == '[') {
            return parseArray(depth + 1);
        }
        if (c == '"' || c == '\'') {
            return parseString();
        }
        // Infinity and NaN must be caught here, before the word branch, which would reject them as
        // unknown words.
        if (isDigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
            text_.substr(pos_).starts_with("Infinity") || text_.substr(pos_).starts_with("NaN")) {
            return parseNumber();
        }
        std::size_t start = pos_;
        std::size_t length = 0;
        if (isIdentifierStart(codeAt(pos_, &length))) {
            // The word is read whole before it is compared, so "nullable" is an unexpected word
            // and not null with something left over. The position has then moved on, hence the
            // error at the saved start.
            std::string word = parseIdentifier();
            if (word == "true") {
                return true;
            }
            if (word == "false") {
                return false;
            }
            if (word == "null") {
                return nullptr;
            }
            failAt("Unexpected word '" + word + "'", start);
        }
        fail("Unexpected " + describe(pos_));
    }

    void checkDepth(int depth) const {
        // Bounds the recursion, and with it the stack that a hostile or broken text could use up.
        // Exactly maxDepth levels are accepted. The check runs before the bracket is consumed, so
        // the error points at it.
        if (depth > Json5::maxDepth) {
            fail("Too many nested lists or objects (more than " + std::to_string(Json5::maxDepth) + ")");
        }
    }

    json parseObject(int depth) {
        checkDepth(depth);
        ++pos_; // '{'
        json object = json::object();
        auto& members = object.get_ref<json::object_t&>();
        while (true) {
            skipSpace();
            // Testing for the brace at the top of each turn accepts both an empty object and a
            // trailing comma. A lone comma, as in "{,}", still fails, because parseKey finds no
            // key there.
            if (peek() == '}') {
                ++pos_;
                return object;
            }
            if (atEnd()) {
                fail("Unexpected end of text in an object");
            }
            std::string key = parseKey();
            skipSpace();
            if (peek() != ':') {
                fail("Expected ':' after a key, found " + describe(pos_));
            }
            ++pos_;
            json value = parseValue(depth);
            // The value of a repeated key is parsed all the same, so it must be valid even though
            // it is dropped: {a: 1, a: 2} gives 1.
            members.emplace(std::move(key), std::move(value)); // keeps the first of duplicate keys
            skipSpace();
            // A closing brace is left in place for the top of the loop to consume.
            if (peek() == ',') {
                ++pos_;
            } else if (peek() != '}') {
                fail("Expected ',' or '}' in an object, found " + describe(pos_));
            }
        }
    }

    json parseArray(int depth) {
        checkDepth(depth);
        ++pos_; // '['
        json array = json::array();
        while (true) {
            skipSpace();
            // As in objects, "[]" and "[1,]" are accepted, the latter with one item, while "[,]"
            // fails when parseValue meets the comma.
            if (peek() == ']') {
                ++pos_;
                return array;
            }
            if (atEnd()) {
                fail("Unexpected end of text in a list");
            }
            array.push_back(parseValue(depth));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
            } else if (peek() != ']') {
                fail("Expected ',' or ']' in a list, found " + describe(pos_));
            }
        }
    }

    std::string parseKey() {
        char c = peek();
        if (c == '"' || c == '\'') {
            return parseString();
        }
        std::size_t length = 0;
        // Words such as null are ordinary names here, so {null: 1} is valid. An unquoted key
        // cannot start with a digit. The backslash is let through because a name may begin with an
        // escape.
        if (c == '\\' || isIdentifierStart(codeAt(pos_, &length))) {
            return parseIdentifier();
        }
        fail("Expected a key, found " + describe(pos_));
    }

    // An unquoted name; \uXXXX escapes are allowed in it.
    std::string parseIdentifier() {
        std::string name;
        // Ends quietly at the first character that does not fit, leaving it to the caller. Callers
        // check the first character or see a backslash, so the name does not come back empty.
        while (!atEnd()) {
            char32_t c = 0;
            std::size_t start = pos_;
            if (peek() == '\\') {
                if (peek(1) != 'u') {
                    fail("Invalid escape in a key");
                }
                pos_ += 2;
                c = readHex4();
                // Surrogates need their own test, since the identifier rule accepts any non-space
                // code from 0x80 up and would let them through to appendUtf8.
                if (c >= 0xD800 && c <= 0xDFFF) {
                    failAt("Invalid escape in a key", start);
                }
                if (!(name.empty() ? isIdentifierStart(c) : isIdentifierPart(c))) {
                    failAt("Invalid escape in a key", start);
                }
            } else {
                std::size_t length = 0;
                c = codeAt(pos_, &length);
                if (!(name.empty() ? isIdentifierStart(c) : isIdentifierPart(c))) {
                    break;
                }
                pos_ += length;
            }
            appendUtf8(name, c);
        }
        return name;
    }

    char32_t readHex4() {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hexValue(peek());
            if (digit < 0 || atEnd()) {
                fail("Expected four hexadecimal digits");
            }
            value = value << 4 | static_cast<char32_t>(digit);
            ++pos_;
        }
        return value;
    }

    std::string parseString() {
        char quote = peek();
        // The opening quote is remembered because an unterminated string is only noticed at the
        // end of the text, far from where the mistake is.
        std::size_t open = pos_++;
        std::string out;
        while (true) {
            if (atEnd()) {
                failAt("Unterminated string", open);
            }
            char c = peek();
            if (c == quote) {
                ++pos_;
                return out;
            }
            // Only these two break a string. U+2028 and U+2029 may stand in it unescaped, as JSON5
            // allows.
            if (c == '\n' || c == '\r') {
                fail("Unescaped line break in a string");
            }
            if (c == '\\') {
                readEscape(out);
                continue;
            }
            // Copies a whole run of plain characters at once. The stop characters are all ASCII,
            // so a run never ends inside a multi-byte character. The other kind of quote is plain
            // text, as in 'say "hi"'.
            std::size_t run = pos_;
            while (run < text_.size() && text_[run] != quote && text_[run] != '\\' && text_[run] != '\n' &&
                   text_[run] != '\r') {
                ++run;
            }
            out.append(text_.substr(pos_, run - pos_));
            pos_ = run;
        }
    }

    void readEscape(std::string& out) {
        // The start stays on the backslash for error messages while the position moves to the
        // character after it. Cases that consume just that character break to the shared step at
        // the end; longer ones advance by themselves and return.
        std::size_t start = pos_++;
        if (atEnd()) {
            failAt("Unterminated string", start);
        }
        char c = peek();
        switch (c) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'v':
            out += '\v';
            break;
        case '0':
            // A digit after \0 would look like an octal escape, which JSON5 does not have.
            if (isDigit(static_cast<unsigned char>(peek(1)))) {
                failAt("Invalid escape", start);
            }
            out += '\0';
            break;
        case 'x': {
            // Both digits are looked at before anything is consumed. The result is a code point
            // and not a raw byte, so \xE9 adds the two bytes C3 A9.
            int high = hexValue(peek(1));
            int low = hexValue(peek(2));
            if (high < 0 || low < 0 || pos_ + 2 >= text_.size()) {
                failAt("Invalid escape", start);
            }
            appendUtf8(out, static_cast<char32_t>(high * 16 + low));
            pos_ += 3;
            return;
        }
        case 'u': {
            ++pos_;
            char32_t code = readHex4();
            if (code >= 0xDC00 && code <= 0xDFFF) {
                failAt("Unpaired surrogate in a string", start);
            }
            // A high surrogate must be followed at once by an escaped low one, as the two together
            // encode one character.
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (peek() != '\\' || peek(1) != 'u') {
                    failAt("Unpaired surrogate in a string", start);
                }
                pos_ += 2;
                char32_t low = readHex4();
                if (low < 0xDC00 || low > 0xDFFF) {
                    failAt("Unpaired surrogate in a string", start);
                }
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which
                // is 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, code);
            return;
        }
        case '\r':
            ++pos_;
            // A '\r\n' pair counts as one line break, so both characters are swallowed.
            if (peek() == '\n') {
                ++pos_;
            }
            return; // a line continuation
        // Adds nothing to the string; the step after the switch skips the line break.
        case '\n':
            break;
        default: {
            if (c >= '1' && c <= '9') {
                failAt("Invalid escape", start);
            }
            std::size_t length = 0;
            char32_t code = codeAt(pos_, &length);
            // These two separators also continue the line and leave no trace. Otherwise all bytes
            // of the character are copied, so multi-byte ones stay intact.
            if (code != 0x2028 && code != 0x2029) {
                out.append(text_.substr(pos_, length)); // any other character stands for itself
            }
            pos_ += length;
            return;
        }
        }
        ++pos_;
    }

    json parseNumber() {
        std::size_t start = pos_;
        // The sign is taken off here and passed along as a flag, so the readers below deal with
        // magnitudes only.
        bool negative = peek() == '-';
        if (peek() == '-' || peek() == '+') {
            ++pos_;
        }
        std::string_view rest = text_.substr(pos_);
        json value;
        if (rest.starts_with("Infinity")) {
            pos_ += 8;
            value =
                negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        } else if (rest.starts_with("NaN")) {
            pos_ += 3;
            value = std::numeric_limits<double>::quiet_NaN();
        } else if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            pos_ += 2;
            value = parseHex(negative);
        } else {
            value = parseDecimal(start, negative);
        }
        std::size_t length = 0;
        // Catches letters or digits stuck to a number, such as "12px" or "0x1G", which would
        // otherwise surface as a vaguer error in the enclosing list or object.
        if (!atEnd() && isIdentifierPart(codeAt(pos_, &length))) {
            fail("Unexpected " + describe(pos_) + " after a number");
        }
        return value;
    }

    json parseHex(bool negative) {
        std::size_t first = pos_;
        std::uint64_t whole = 0;
        double wide = 0;
        bool overflow = false;
        for (int digit; (digit = hexValue(peek())) >= 0 && !atEnd(); ++pos_) {
            // One more shift would push bits out of the 64, so from here the value continues as a
            // double. 0x1 followed by sixteen zeros switches at its last digit and gives 2 to the
            // power of 64.
            if (!overflow && whole > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
                overflow = true;
                wide = static_cast<double>(whole);
            }
            if (overflow) {
                wide = wide * 16 + digit;
            } else {
                whole = whole << 4 | static_cast<std::uint64_t>(digit);
            }
        }
        if (pos_ == first) {
            fail("Expected hexadecimal digits");
        }
        return integer(whole, overflow ? wide : static_cast<double>(whole), overflow, negative);
    }

    // A whole number as the narrowest JSON kind that holds it exactly; too wide ones become doubles.
    static json integer(std::uint64_t magnitude, double wide, bool overflow, bool negative) {
        constexpr auto maxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (negative) {
            if (magnitude == 0 && !overflow) {
                // Integers have no negative zero, so "-0" becomes a double to keep its sign.
                return -0.0;
            }
            // The negative range reaches one further than the positive. That extra magnitude,
            // 9223372036854775808, is returned as a constant because it does not fit the signed
            // type before negation.
            if (!overflow && magnitude <= maxSigned + 1) {
                return magnitude == maxSigned + 1 ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude);
            }
            return -wide;
        }
        if (overflow) {
            return wide;
        }
        // Signed is preferred where it fits, so small positive and negative numbers share one
        // kind; only the upper half of the 64-bit range is stored unsigned.
        if (magnitude <= maxSigned) {
            return static_cast<std::int64_t>(magnitude);
        }
        return magnitude;
    }

    json parseDecimal(std::size_t start, bool negative) {
        std::size_t intStart = pos_;
        while (isDigit(static_cast<unsigned char>(peek())) && !atEnd()) {
            ++pos_;
        }
        std::size_t intDigits = pos_ - intStart;
        // "0" and "0.5" have a single leading digit and pass, while "012" is refused.
        if (intDigits > 1 && text_[intStart] == '0') {
            failAt("A number may not start with 0", intStart);
        }
        std::size_t fracDigits = 0;
        bool fraction = false;
        if (peek() == '.' && !atEnd()) {
            fraction = true;
            ++pos_;
            std::size_t fracStart = pos_;
            while (isDigit(static_cast<unsigned char>(peek())) && !atEnd()) {
                ++pos_;
            }
            fracDigits = pos_ - fracStart;
        }
        // One side of the point may be empty, so ".5" and "5." are valid, but a lone point or sign
        // is not. The error points at the sign when there is one.
        if (intDigits == 0 && fracDigits == 0) {
            failAt("Invalid number", start);
        }
        bool exponent = false;
        if ((peek() == 'e' || peek() == 'E') && !atEnd()) {
            exponent = true;
            ++pos_;
            if (peek() == '+' || peek() == '-') {
                ++pos_;
            }
            std::size_t expStart = pos_;
            while (isDigit(static_cast<unsigned char>(peek())) && !atEnd()) {
                ++pos_;
            }
            if (pos_ == expStart) {
                fail("Expected digits of an exponent");
            }
        }
        std::string_view digits = text_.substr(intStart, pos_ - intStart); // without the sign
        // Only plain digits become integers; "1e3" is a double although it is whole. Digits that
        // overflow 64 bits, such as 18446744073709551616, fall through to the double below.
        if (!fraction && !exponent) {
            std::uint64_t magnitude = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
            if (error == std::errc{} && end == digits.data() + digits.size()) {
                return integer(magnitude, static_cast<double>(magnitude), false, negative);
            }
        }
        double value = toDouble(digits);
        return negative ? -value : value;
    }

    // Decimal text without a sign to a double; out of range reads as infinity or zero, as strtod does.
    static double toDouble(std::string_view digits) {
        double value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars reports too large and too small with the same error, so the size of the
        // exponent tells them apart: 1e400 becomes infinity and 1e-400 becomes 0.
        if (error == std::errc::result_out_of_range) {
            return exponentOf(digits) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return error == std::errc{} ? value : 0.0;
    }

    // The decimal exponent of the first significant digit ("1200" 3, "0.05" -2); a text with no
    // significant digit reads as far below zero.
    static long long exponentOf(std::string_view digits) {
        std::size_t e = digits.find_first_of("eE");
        std::string_view mantissa = digits.substr(0, e);
        long long explicitExponent = 0;
        if (e != std::string_view::npos) {
            std::string_view tail = digits.substr(e + 1);
            bool negativeExponent = tail.starts_with('-');
            if (tail.starts_with('-') || tail.starts_with('+')) {
                tail.remove_prefix(1);
            }
            for (char c : tail) {
                // The cap keeps an absurdly long exponent from overflowing the counter, and is
                // still far outside the range of a double.
                explicitExponent = std::min<long long>(explicitExponent * 10 + (c - '0'), 1'000'000'000);
            }
            explicitExponent = negativeExponent ? -explicitExponent : explicitExponent;
        }
        // Without a point, find gives npos and the minimum puts the point at the end of the
        // digits.
        std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        std::size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos) {
            return std::numeric_limits<int>::min();
        }
        // For "12.5e-400" the point is at 2 and the first digit at 0, giving 1, and the exponent
        // brings it to -399. A first digit after the point counts downwards instead.
        long long position = first < point ? static_cast<long long>(point - first - 1)
                                           : -static_cast<long long>(first - point);
        return position + explicitExponent;
    }

    std::string_view text_;
    // Byte offset of the next unread character; it only moves forward.
    std::size_t pos_ = 0;
};

} // namespace

nlohmann::json Json5::parse(std::string_view text) {
    return Reader(text).document();
}

std::size_t Json5::spaceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        return 1;
    }
    // Unlike the reader's own steps this may be given unchecked text: an invalid sequence has
    // length 0 and so counts as no space. A no-break space gives 2.
    std::size_t length = utf8SequenceLength(text);
    return length > 1 && isUnicodeSpace(decode(text, length)) ? length : 0;
}

} // namespace rumo
