/*
 * Turns a FormObject tree into text by walking it depth first and appending to one buffer, out_.
 * The level passed down sets the indent, and values that span lines put their own lines deeper
 * than the property that holds them. Scalars are formatted by free functions that return a string,
 * and names go through Identifier, which throws on a malformed one. An exception abandons the
 * whole text, since the buffer belongs to a temporary writer.
 */
#include "vcl/streams/TextFormWriter.h"

#include "base/PrintableText.h"
#include "base/Utf8.h"
#include "vcl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vcl {
namespace {

constexpr std::size_t BinaryBytesPerLine = 32;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

// Parts of letters, digits and underscores that start with no digit, joined by dots.
bool IsIdentifier(std::string_view text) {
    // True at the beginning and just after a dot, where a letter or underscore must come. A second
    // dot in a row fails there, as in a..b; text that is empty or ends in a dot fails at the
    // return.
    bool partStart = true;
    for (char c : text) {
        if (c == '.' && !partStart)
            partStart = true;
        else if (partStart ? IsLetter(c) : IsIdentChar(c))
            partStart = false;
        else
            return false;
    }
    return !partStart;
}

const std::string& Identifier(const std::string& text) {
    if (!IsIdentifier(text))
        throw EFilerError("'" + base::PrintableText(text) +
                          "' is no identifier and cannot be written as text");
    return text;
}

// The shortest text that reads back to the same number, always with a point or an exponent
// so that it does not read back as an integer.
template <class T>
std::string FormatFloat(T value) {
    // to_chars would write inf or nan, which are words and not numbers in the text form.
    if (!std::isfinite(value))
        throw EFilerError("a non-finite number cannot be written as text");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 3 comes out of to_chars as "3" and becomes "3.0", while 1e+20 stays as it is.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string FormatCurrency(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - std::uint64_t(tenThousandths) : std::uint64_t(tenThousandths);
    // Adding 10000 and dropping the first digit keeps leading zeros: 500 gives 10500, then "0500",
    // trimmed to "05", and the result is 0.05c. One digit stays after the point even for whole
    // amounts, as in 1.0c.
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction + "c";
}

std::u16string Latin1Units(const std::string& bytes) {
    std::u16string units;
    // Latin-1 codes equal the first 256 Unicode ones. Where char is signed, byte E9 would become
    // FFE9 without the step through unsigned char.
    for (char byte : bytes)
        units += char16_t(static_cast<unsigned char>(byte));
    return units;
}

std::u16string Utf8Units(const std::string& bytes) {
    std::optional<std::u16string> units = base::StrictUtf8ToUtf16(bytes);
    if (!units)
        throw EFilerError("a UTF-8 string value is malformed");
    return *units;
}

// Printable ASCII inside quotes (a quote doubled), every other unit as #NNN.
std::string QuoteUnits(const std::u16string& units) {
    // Without this an empty string would leave nothing after the equals sign.
    if (units.empty())
        return "''";
    std::string text;
    bool quoted = false;
    for (char16_t unit : units) {
        const bool printable = unit >= 0x20 && unit <= 0x7E;
        // A quote is written at each change between printable and coded units, so a, line feed, b
        // gives 'a'#10'b'. A character stored as a surrogate pair comes out as two codes.
        if (printable != quoted) {
            text += '\'';
            quoted = printable;
        }
        if (printable)
            text.append(unit == u'\'' ? 2 : 1, char(unit));
        else
            text += "#" + std::to_string(unsigned(unit));
    }
    if (quoted)
        text += '\'';
    return text;
}

class TextFormWriter {
public:
    std::string WriteStream(const FormObject& root) {
        WriteObject(root, 0);
        return std::move(out_);
    }

private:
    void WriteObject(const FormObject& object, int level) {
        Indent(level);
        out_ += Keyword(object.Flags);
        out_ += ' ';
        if (!object.Name.empty())
            out_ += Identifier(object.Name) + ": ";
        out_ += Identifier(object.ClassName);
        if ((object.Flags & ffChildPos) != 0)
            out_ += " [" + std::to_string(object.ChildPos) + "]";
        out_ += '\n';
        // Properties come before children because the parser refuses the other order.
        WriteProperties(object.Properties, level + 1);
        for (const FormObject& child : object.Children)
            WriteObject(child, level + 1);
        Indent(level);
        out_ += "end\n";
    }

    static const char* Keyword(std::uint8_t flags) {
        if ((flags & ffInherited) != 0)
            return "inherited";
        return (flags & ffInline) != 0 ? "inline" : "object";
    }

    void WriteProperties(const std::vector<FormProperty>& properties, int level) {
        for (const FormProperty& property : properties) {
            Indent(level);
            out_ += Identifier(property.Name) + " = ";
            WriteValue(property.Value, level);
            out_ += '\n';
        }
    }

    // Writes `value` where the line of `level` has got to; its own further lines go one
    // level deeper.
    void WriteValue(const FormValue& value, int level) {
        switch (value.Type) {
        case ValueType::Set:
            WriteSet(value.Members);
            break;
        case ValueType::Binary:
            WriteBinary(value.Bytes, level);
            break;
        case ValueType::List:
            WriteList(value.List, level);
            break;
        case ValueType::Collection:
            WriteCollection(value.Items, level);
            break;
        default:
            out_ += ScalarText(value);
            break;
        }
    }

    static std::string ScalarText(const FormValue& value) {
        switch (value.Type) {
        case ValueType::Extended:
            return FormatFloat(value.Float);
        case ValueType::Single:
            // Narrowing first lets to_chars find the shortest digits for a float; in the wider
            // type, the float nearest 0.1 would print with its rounding error.
            return FormatFloat(float(value.Float)) + "s";
        case ValueType::Double:
            return FormatFloat(double(value.Float)) + "f";
        case ValueType::Date:
            return FormatFloat(double(value.Float)) + "d";
        case ValueType::Currency:
            return FormatCurrency(value.Integer);
        // These two are taken as one Latin-1 character per byte, whereas Utf8String is decoded
        // strictly and throws if malformed.
        case ValueType::String:
        case ValueType::LString:
            return QuoteUnits(Latin1Units(value.Bytes));
        case ValueType::WString:
            return QuoteUnits(value.Wide);
        case ValueType::Utf8String:
            return QuoteUnits(Utf8Units(value.Bytes));
        case ValueType::Ident:
            return Identifier(value.Bytes);
        case ValueType::False:
            return "False";
        case ValueType::True:
            return "True";
        case ValueType::Nil:
            return "nil";
        case ValueType::Null:
            return "Null";
        default: // the integer types
            return std::to_string(value.Integer);
        }
    }

    void WriteSet(const std::vector<std::string>& members) {
        out_ += '[';
        for (std::size_t i = 0; i < members.size(); ++i)
            out_ += (i == 0 ? "" : ", ") + Identifier(members[i]);
        out_ += ']';
    }

    void WriteBinary(const std::string& bytes, int level) {
        static constexpr char digits[] = "0123456789ABCDEF";
        out_ += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // True at byte 0 too, so the digits start on the line below the brace: 33 bytes make
            // one line of 64 digits and one of 2. Empty data stays {}.
            if (i % BinaryBytesPerLine == 0)
                NewLine(level + 1);
            // As a signed char, a byte of 80 hex or more would give a negative index into digits.
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out_ += digits[byte >> 4];
            out_ += digits[byte & 0x0F];
        }
        out_ += '}';
    }

    void WriteList(const std::vector<FormValue>& items, int level) {
        out_ += '(';
        for (const FormValue& item : items) {
            // The line break is enough to separate items, as the parser looks for no comma. The
            // closing parenthesis follows the last item directly.
            NewLine(level + 1);
            WriteValue(item, level + 1);
        }
        out_ += ')';
    }

    void WriteCollection(const std::vector<FormCollectionItem>& items, int level) {
        out_ += '<';
        for (const FormCollectionItem& item : items) {
            NewLine(level + 1);
            out_ += "item";
            // The index is optional, and an index of 0 is still written.
            if (item.Index)
                out_ += " [" + std::to_string(*item.Index) + "]";
            out_ += '\n';
            // An item stands one level in, its properties two, and its end lines up with the word
            // item.
            WriteProperties(item.Properties, level + 2);
            Indent(level + 1);
            out_ += "end";
        }
        out_ += '>';
    }

    void NewLine(int level) {
        out_ += '\n';
        Indent(level);
    }

    void Indent(int level) { out_.append(std::size_t(level) * 2, ' '); }

    std::string out_;
};

} // namespace

std::string WriteTextForm(const FormObject& root) {
    return TextFormWriter().WriteStream(root);
}

} // namespace vcl
