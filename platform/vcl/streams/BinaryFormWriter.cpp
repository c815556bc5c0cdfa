/*
 * Serialises a FormObject tree depth first into one growing byte vector. An object writes its
 * header, its properties with their values, and then its children; counted data has its length in
 * front, and a 0 byte closes each list, so nothing already written is revisited. Content the
 * format cannot express raises EFilerError in the middle of the walk, and the partial output
 * disappears with the writer, which lives for one call.
 */
#include "vcl/streams/BinaryFormWriter.h"

#include "base/PrintableText.h"
#include "vcl/Exceptions.h"
#include "vcl/streams/Extended.h"

#include <bit>
#include <string>
#include <string_view>

namespace vcl {
namespace {

// A short string has a one-byte length; the long kinds have a four-byte one.
constexpr std::size_t MaxShortString = 255;
constexpr std::uint32_t MaxLongLength = 0xFFFFFFFF;

// The default stands for Int64. WriteIntegerPayload rejects non-integer types before it asks for a
// size, so they do not reach it.
std::size_t IntegerSize(ValueType type) {
    switch (type) {
    case ValueType::Int8:
        return 1;
    case ValueType::Int16:
        return 2;
    case ValueType::Int32:
        return 4;
    default:
        return 8;
    }
}

// Holds just the output buffer; WriteStream fills it and then moves it out to the caller.
class BinaryFormWriter {
public:
    std::vector<std::uint8_t> WriteStream(const FormObject& root) {
        out_ = {'T', 'P', 'F', '0'};
        WriteObject(root);
        return std::move(out_);
    }

private:
    void WriteObject(const FormObject& object) {
        if ((object.Flags & ~AllFilerFlags) != 0)
            throw EFilerError("unknown filer flags on object " + base::PrintableText(object.Name));
        // A class name of 240 bytes or more would read as a flags byte, and an empty one as the
        // end of a list of children, so either gets a flags byte before it.
        if (object.Flags != 0 || object.ClassName.empty() || object.ClassName.size() >= 0xF0)
            PutByte(0xF0 | object.Flags);
        // Has to follow the flags byte directly, since a reader expects a position there exactly
        // when the flag is set.
        if ((object.Flags & ffChildPos) != 0)
            WriteInteger(FormValue::Int(object.ChildPos));
        WriteShortString(object.ClassName);
        WriteShortString(object.Name);
        WriteProperties(object.Properties);
        for (const FormObject& child : object.Children)
            WriteObject(child);
        // Closes the children, after WriteProperties has closed the properties. An object with
        // neither ends in two 0 bytes.
        PutByte(0);
    }

    void WriteProperties(const std::vector<FormProperty>& properties) {
        for (const FormProperty& property : properties) {
            // An empty name would be written as a 0 length byte, which reads as the end of the
            // properties.
            if (property.Name.empty())
                throw EFilerError("a property has no name");
            WriteShortString(property.Name);
            WriteValue(property.Value);
        }
        PutByte(0);
    }

    void WriteValue(const FormValue& value) {
        PutByte(std::uint8_t(value.Type));
        switch (value.Type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            WriteIntegerPayload(value);
            break;
        case ValueType::Currency:
            // Does not go through WriteIntegerPayload, because FitsIntegerType answers false for
            // Currency.
            PutLittle(std::uint64_t(value.Integer), 8);
            break;
        case ValueType::Single:
            // The field is a long double, so it is narrowed to the stored width before its bits
            // are taken.
            PutLittle(std::bit_cast<std::uint32_t>(float(value.Float)), 4);
            break;
        case ValueType::Double:
        case ValueType::Date:
            PutLittle(std::bit_cast<std::uint64_t>(double(value.Float)), 8);
            break;
        case ValueType::Extended:
            for (std::uint8_t byte : EncodeExtended(value.Float))
                PutByte(byte);
            break;
        case ValueType::String:
        case ValueType::Ident:
            WriteShortString(value.Bytes);
            break;
        case ValueType::LString:
        case ValueType::Binary:
        case ValueType::Utf8String:
            PutLittle(LongLength(value.Bytes.size()), 4);
            PutBytes(value.Bytes);
            break;
        case ValueType::WString:
            WriteWide(value.Wide);
            break;
        case ValueType::Set:
            for (const std::string& member : value.Members)
                WriteMember(member);
            PutByte(0);
            break;
        case ValueType::List:
            for (const FormValue& item : value.List)
                WriteValue(item);
            PutByte(0);
            break;
        case ValueType::Collection:
            WriteCollection(value.Items);
            break;
        case ValueType::Null:
        case ValueType::Nil:
        case ValueType::False:
        case ValueType::True:
            break;
        }
    }

    // For integers outside a property value, such as child positions and item indexes. WriteValue
    // puts the type byte itself and calls only the payload part.
    void WriteInteger(const FormValue& value) {
        PutByte(std::uint8_t(value.Type));
        WriteIntegerPayload(value);
    }

    void WriteIntegerPayload(const FormValue& value) {
        // PutLittle simply drops the higher bytes, so without this test 300 stored as Int8 would
        // become 44.
        if (!FitsIntegerType(value.Integer, value.Type))
            throw EFilerError("integer " + std::to_string(value.Integer) +
                              " does not fit its stored type");
        // The unsigned cast keeps the two's complement bits: -2 as Int16 becomes FE FF.
        PutLittle(std::uint64_t(value.Integer), IntegerSize(value.Type));
    }

    void WriteCollection(const std::vector<FormCollectionItem>& items) {
        for (const FormCollectionItem& item : items) {
            // Written only if the item has one. The list marker after it is what tells a reader
            // that the index has ended or was left out.
            if (item.Index)
                WriteInteger(FormValue::Int(*item.Index));
            PutByte(std::uint8_t(ValueType::List));
            WriteProperties(item.Properties);
        }
        PutByte(0);
    }

    void WriteWide(const std::u16string& units) {
        // Counts 16-bit units, not bytes: a text of two units has the length 2 and four bytes of
        // data.
        PutLittle(LongLength(units.size()), 4);
        for (char16_t unit : units)
            PutLittle(unit, 2);
    }

    void WriteMember(const std::string& member) {
        // Its 0 length byte would end the set early.
        if (member.empty())
            throw EFilerError("a set member has no name");
        WriteShortString(member);
    }

    void WriteShortString(std::string_view text) {
        // Tested before the cast to one byte, which would turn a length of 256 into 0. The message
        // quotes at most the first 32 bytes.
        if (text.size() > MaxShortString)
            throw EFilerError("name or short string longer than 255 bytes: " +
                              base::PrintableText(text.substr(0, 32)) + "...");
        PutByte(std::uint8_t(text.size()));
        PutBytes(text);
    }

    static std::uint64_t LongLength(std::size_t size) {
        if (size > MaxLongLength)
            throw EFilerError("value longer than the format can hold");
        return size;
    }

    // Lowest byte first: 0x1234 in two bytes is written as 34 12.
    void PutLittle(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            PutByte(std::uint8_t(value >> (8 * i)));
    }

    void PutBytes(std::string_view bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void PutByte(std::uint8_t byte) { out_.push_back(byte); }

    std::vector<std::uint8_t> out_;
};

} // namespace

std::vector<std::uint8_t> WriteBinaryForm(const FormObject& root) {
    return BinaryFormWriter().WriteStream(root);
}

} // namespace vcl
