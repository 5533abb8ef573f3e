/*
 * Holds one value of one kind, marked by kind_. Each factory fills only the field its kind uses
 * and leaves the others at their defaults; the defaulted comparison relies on this, since it
 * compares every field. The readers check kind_ and give nothing on a mismatch, so callers can ask
 * without testing the kind first.
 */
#include "Platform/Registry/RegistryValue.h"

namespace rumo::sys {

RegistryValue RegistryValue::ofBytes(std::string bytes) {
    RegistryValue v;
    v.kind_ = Kind::bytes;
    v.data_ = std::move(bytes);
    return v;
}

RegistryValue RegistryValue::ofInteger(long long value) {
    RegistryValue v;
    v.kind_ = Kind::integer;
    v.integer_ = value;
    return v;
}

RegistryValue RegistryValue::ofReal(double value) {
    RegistryValue v;
    v.kind_ = Kind::real;
    v.real_ = value;
    return v;
}

RegistryValue RegistryValue::ofText(std::string text) {
    RegistryValue v;
    v.kind_ = Kind::text;
    v.data_ = std::move(text);
    return v;
}

RegistryValue RegistryValue::ofBoolean(bool value) {
    RegistryValue v;
    v.kind_ = Kind::boolean;
    // A flag shares integer_ with the integers; kind_ keeps them apart, so number() and integer()
    // give nothing for it.
    v.integer_ = value ? 1 : 0;
    return v;
}

RegistryValue RegistryValue::ofDictionary(Members members) {
    RegistryValue v;
    v.kind_ = Kind::dictionary;
    v.members_ = std::move(members);
    return v;
}

std::optional<std::string_view> RegistryValue::bytes() const {
    if (kind_ != Kind::bytes) {
        return std::nullopt;
    }
    // The view points into this value and must not outlive it or a change to it.
    return std::string_view(data_);
}

std::optional<std::string_view> RegistryValue::text() const {
    if (kind_ != Kind::text) {
        return std::nullopt;
    }
    return std::string_view(data_);
}

std::optional<double> RegistryValue::number() const {
    if (kind_ == Kind::integer) {
        return static_cast<double>(integer_);
    }
    if (kind_ == Kind::real) {
        return real_;
    }
    return std::nullopt;
}

std::optional<long long> RegistryValue::integer() const {
    if (kind_ == Kind::integer) {
        return integer_;
    }
    // Only reals a long long can hold are cut; anything else has no integer value.
    if (kind_ == Kind::real && real_ > -9.2e18 && real_ < 9.2e18) {
        // The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2. NaN fails both comparisons
        // above and never gets here.
        return static_cast<long long>(real_);
    }
    return std::nullopt;
}

std::optional<bool> RegistryValue::boolean() const {
    if (kind_ != Kind::boolean) {
        return std::nullopt;
    }
    return integer_ != 0;
}

// The pointer leads into members_, so a later setMember that adds a name can leave it dangling.
const RegistryValue* RegistryValue::member(std::string_view name) const {
    for (const auto& [key, value] : members_) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

void RegistryValue::setMember(std::string name, RegistryValue value) {
    if (kind_ != Kind::dictionary) {
        return;
    }
    for (auto& [key, existing] : members_) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    members_.emplace_back(std::move(name), std::move(value));
}

} // namespace rumo::sys
