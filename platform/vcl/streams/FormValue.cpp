/*
 * Chooses the stored type for new integers and texts, and answers the questions about integer
 * types that reading and writing depend on. IntegerTypeFor and FitsIntegerType share one range
 * test, so a value from FormValue::Int fits the type it was given.
 */
#include "vcl/streams/FormValue.h"

#include <algorithm>
#include <limits>

namespace vcl {
namespace {

constexpr std::size_t MaxShortString = 255;

bool IsPrintableAscii(char16_t unit) {
    return unit >= 0x20 && unit <= 0x7E;
}

// Both limits are included: -128 to 127 for std::int8_t.
template <class T>
bool Fits(std::int64_t value) {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

} // namespace

const char* DescribeValueType(ValueType type) {
    // Indexed by the numeric value of the type, so the order must follow ValueType, and a new
    // enumerator needs a name here.
    static constexpr const char* names[] = {
        "null",           "a list",     "an int8",       "an int16",      "an int32",
        "an extended",    "a string",   "an identifier", "False",         "True",
        "binary data",    "a set",      "a long string", "nil",           "a collection",
        "a single",       "a currency", "a date",        "a wide string", "an int64",
        "a UTF-8 string", "a double",
    };
    return names[std::size_t(type)];
}

ValueType IntegerTypeFor(std::int64_t value) {
    // Narrowest first: 127 gives Int8, 128 gives Int16.
    if (Fits<std::int8_t>(value))
        return ValueType::Int8;
    if (Fits<std::int16_t>(value))
        return ValueType::Int16;
    if (Fits<std::int32_t>(value))
        return ValueType::Int32;
    return ValueType::Int64;
}

bool IsIntegerType(ValueType type) {
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64;
}

bool FitsIntegerType(std::int64_t value, ValueType type) {
    switch (type) {
    case ValueType::Int8:
        return Fits<std::int8_t>(value);
    case ValueType::Int16:
        return Fits<std::int16_t>(value);
    case ValueType::Int32:
        return Fits<std::int32_t>(value);
    case ValueType::Int64:
        return true;
    // Also covers Currency, which is not treated as an integer type.
    default:
        return false;
    }
}

FormValue FormValue::Int(std::int64_t value) {
    return FormValue{.Type = IntegerTypeFor(value), .Integer = value};
}

FormValue FormValue::Text(std::u16string_view text) {
    // One unit outside the range, a line break included, makes the whole text wide. Empty text
    // passes and becomes an empty String.
    if (!std::all_of(text.begin(), text.end(), IsPrintableAscii))
        return FormValue{.Type = ValueType::WString, .Wide = std::u16string(text)};
    // 255 characters still make a String; 256 make an LString.
    const ValueType type = text.size() > MaxShortString ? ValueType::LString : ValueType::String;
    return FormValue{.Type = type, .Bytes = std::string(text.begin(), text.end())};
}

} // namespace vcl
