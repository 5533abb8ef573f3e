#pragma once
// A property value of the I/O registry: raw bytes, a number, text, a flag or a dictionary of values.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rumo::sys {

class RegistryValue {
public:
    enum class Kind { bytes, integer, real, text, boolean, dictionary };
    using Members = std::vector<std::pair<std::string, RegistryValue>>;

    static RegistryValue ofBytes(std::string bytes);
    static RegistryValue ofInteger(long long value);
    static RegistryValue ofReal(double value);
    static RegistryValue ofText(std::string text);
    static RegistryValue ofBoolean(bool value);
    static RegistryValue ofDictionary(Members members = {});

    Kind kind() const { return kind_; }
    // The bytes of a byte string; nothing for any other kind.
    std::optional<std::string_view> bytes() const;
    // The text of a text value; nothing for any other kind.
    std::optional<std::string_view> text() const;
    // An integer or real number; nothing for any other kind.
    std::optional<double> number() const;
    // An integer number (a real one is cut toward zero); nothing for any other kind.
    std::optional<long long> integer() const;
    std::optional<bool> boolean() const;
    // Members of a dictionary in insertion order (empty for any other kind).
    const Members& members() const { return members_; }
    const RegistryValue* member(std::string_view name) const;
    // Sets a member of a dictionary, replacing one of the same name; ignored for any other kind.
    void setMember(std::string name, RegistryValue value);

    bool operator==(const RegistryValue&) const = default;

private:
    Kind kind_ = Kind::bytes;
    std::string data_; // bytes or text
    long long integer_ = 0;
    double real_ = 0;
    Members members_;
};

} // namespace rumo::sys
