#pragma once

#include "vcl/Exceptions.h"
#include "vcl/Unicode.h"
#include "vcl/rtti/PropertyValue.h"

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vcl {

// Converts a stored value to a property's own type. Specialise it next to a type that a stored
// layout names by identifier (colours, enumerations, sets); throw EPropertyError when the value
// does not fit.
template <class V>
struct PropertyConverter;

[[noreturn]] void ThrowWrongKind(const PropertyValue& value, std::string_view expected);

template <std::integral V>
requires(!std::same_as<V, bool>) struct PropertyConverter<V> {
    static V From(const PropertyValue& value) {
        const auto* number = std::get_if<std::int64_t>(&value);
        if (number == nullptr)
            ThrowWrongKind(value, "an integer");
        if (!std::in_range<V>(*number))
            throw EPropertyError("integer " + std::to_string(*number) + " is out of range");
        return V(*number);
    }
};

template <>
struct PropertyConverter<bool> {
    static bool From(const PropertyValue& value) {
        const auto* flag = std::get_if<bool>(&value);
        if (flag == nullptr)
            ThrowWrongKind(value, "a boolean");
        return *flag;
    }
};

template <>
struct PropertyConverter<UnicodeString> {
    static UnicodeString From(const PropertyValue& value) {
        const auto* text = std::get_if<UnicodeString>(&value);
        if (text == nullptr)
            ThrowWrongKind(value, "a string");
        return *text;
    }
};

template <>
struct PropertyConverter<std::string> {
    static std::string From(const PropertyValue& value) {
        return Utf16ToUtf8(PropertyConverter<UnicodeString>::From(value));
    }
};

template <class V>
struct IdentEntry {
    std::string_view Name;
    V Value;
};

// The value of an identifier from `table`; with `integersToo`, a plain integer is taken as it is.
template <class V>
V IdentToValue(std::span<const IdentEntry<V>> table, const PropertyValue& value,
               std::string_view typeName, bool integersToo) {
    if (const auto* ident = std::get_if<Identifier>(&value)) {
        for (const IdentEntry<V>& entry : table)
            if (entry.Name == ident->Name)
                return entry.Value;
        throw EPropertyError("unknown identifier '" + ident->Name + "' for " +
                             std::string(typeName));
    }
    if (integersToo && std::holds_alternative<std::int64_t>(value)) {
        using Underlying = std::underlying_type_t<V>;
        return V(PropertyConverter<Underlying>::From(value));
    }
    ThrowWrongKind(value, integersToo ? "an identifier or an integer" : "an identifier");
}

} // namespace vcl
