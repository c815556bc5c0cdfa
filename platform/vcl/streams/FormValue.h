#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The value-type bytes of the binary form-stream format.
enum class ValueType : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};

inline constexpr std::uint8_t LastValueType = std::uint8_t(ValueType::Double);

// Objects, lists and collections may nest no deeper than this, so that hostile input cannot
// exhaust the stack of the recursive readers.
inline constexpr int MaxFormNesting = 64;

struct FormProperty;

// One item of a collection value, with the index some streams store before it. It comes before
// FormValue, and Properties has no default initialiser, so that FormValue's can be compiled while
// FormProperty is still incomplete (clang insists on that).
struct FormCollectionItem {
    std::optional<std::int64_t> Index{};
    std::vector<FormProperty> Properties;
};

// One stored value, kept in the form it was stored in so that writing it back gives the same
// bytes. Type says which of the fields holds the value; the others stay empty.
struct FormValue {
    ValueType Type = ValueType::Null;
    std::int64_t Integer = 0;                // Int8 .. Int64; Currency in ten-thousandths
    long double Float = 0;                   // Extended, Single, Double, Date
    std::string Bytes{};                     // String, LString, Ident, Binary, Utf8String
    std::u16string Wide{};                   // WString
    std::vector<std::string> Members{};      // Set
    std::vector<FormValue> List{};           // List
    std::vector<FormCollectionItem> Items{}; // Collection

    // An integer in the narrowest of Int8, Int16, Int32 and Int64 that holds it.
    static FormValue Int(std::int64_t value);
    // Text of only printable ASCII as String (LString beyond 255 bytes), any other as WString.
    static FormValue Text(std::u16string_view text);
};

// A short name of the type for messages ("an int8", "a wide string").
const char* DescribeValueType(ValueType type);

// The narrowest integer type that holds `value`.
ValueType IntegerTypeFor(std::int64_t value);
bool IsIntegerType(ValueType type);
// Whether `value` fits the integer type `type`.
bool FitsIntegerType(std::int64_t value, ValueType type);

// A property as stored: its name (dotted for nested objects, "Font.Height") and value.
struct FormProperty {
    std::string Name{};
    FormValue Value{};
    std::size_t Offset = 0; // where the property starts in the binary stream it was read from
};

} // namespace vcl
