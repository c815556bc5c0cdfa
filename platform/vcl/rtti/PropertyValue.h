#pragma once

#include "vcl/Unicode.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vcl {

// An identifier value of a stored layout: an enumeration constant, a colour name, a method name.
struct Identifier {
    std::string Name;
    friend bool operator==(const Identifier&, const Identifier&) = default;
};

// The members of a set value, in stored order.
struct SetValue {
    std::vector<std::string> Members;
    friend bool operator==(const SetValue&, const SetValue&) = default;
};

// A property value as a stored layout gives it, before a property converts it to its own type.
using PropertyValue = std::variant<std::int64_t, double, bool, UnicodeString, Identifier, SetValue>;

// A short description of the value's kind for error messages ("an integer", "a set", ...).
const char* DescribeKind(const PropertyValue& value);

} // namespace vcl
