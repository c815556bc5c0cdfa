/*
 * Decodes a binary form stream into a tree of FormObject by recursive descent. The root object
 * leads to its properties and children, properties lead to values, and lists and collections lead
 * back into values and properties. The methods share one cursor, pos_, that only moves forward, so
 * the order of the calls is the layout of the format. A stack of scopes grows and shrinks with the
 * recursion; it limits the depth and lets an error name the place it arose in.
 */
#include "vcl/streams/BinaryFormReader.h"

#include "base/PrintableText.h"
#include "vcl/Exceptions.h"
#include "vcl/streams/Extended.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
namespace {

constexpr std::string_view Signature = "TPF0";

// Serves a single stream: pos_ starts at 0 and is not reset, so each parse needs a reader of its
// own.
class BinaryFormReader {
public:
    explicit BinaryFormReader(std::span<const std::uint8_t> stream) : data_(stream) {}

    FormObject ReadStream() {
        CheckSignature();
        FormObject root = ReadObject();
        // The root's end markers must be the last bytes. Its scope is already closed here, so this
        // message carries an offset but no object name.
        if (pos_ != data_.size())
            Fail("trailing bytes after the root object", pos_);
        return root;
    }

private:
    // Names the innermost object or property being read, for messages.
    struct Scope {
        std::string Name;
        bool IsProperty;
    };

    // Keeps one scope on the path while a part of the stream is read.
    class ScopeGuard {
    public:
        ScopeGuard(BinaryFormReader& reader, std::string name, bool isProperty) : reader_(reader) {
            // Objects, properties, list items and collection items each take one level, so a
            // property of the root is at level 2. With 64 scopes open the next one is refused. The
            // test comes before the push because a constructor that throws gets no destructor
            // call, and so no matching pop.
            if (int(reader_.scopes_.size()) >= MaxFormNesting)
                reader_.Fail("nesting deeper than " + std::to_string(MaxFormNesting) + " levels",
                             reader_.pos_);
            reader_.scopes_.push_back({std::move(name), isProperty});
        }
        ~ScopeGuard() { reader_.scopes_.pop_back(); }
        // A copy would pop the same scope a second time.
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;

    private:
        BinaryFormReader& reader_;
    };

    void CheckSignature() {
        // The size is tested first because std::equal reads as many bytes from the stream as the
        // signature has.
        const bool matches = data_.size() >= Signature.size() &&
                             std::equal(Signature.begin(), Signature.end(), data_.begin(),
                                        [](char expected, std::uint8_t actual) {
                                            return std::uint8_t(expected) == actual;
                                        });
        if (!matches)
            Fail("not a form stream: no TPF0 signature", 0);
        pos_ = Signature.size();
    }

    FormObject ReadObject() {
        FormObject object;
        // Taken before the flags byte, so the offset covers the optional prefix as well as the
        // names.
        object.Offset = pos_;
        ReadFilerFlags(object);
        object.ClassName = ReadShortString();
        object.Name = ReadShortString();
        // Opened only once both names are known, so a failure in the flags or names is reported
        // against the parent. An object without a name appears under its class name.
        ScopeGuard scope(*this, object.Name.empty() ? object.ClassName : object.Name, false);
        // Two lists follow, each closed by its own 0 byte. An entry cannot be mistaken for the
        // marker as long as its first byte is not 0, which rules out an empty property name.
        while (!AtEndMarker())
            object.Properties.push_back(ReadProperty());
        while (!AtEndMarker())
            object.Children.push_back(ReadObject());
        return object;
    }

    // The first byte is either a flags byte, with 0xF in its high half, or the length of the class
    // name, which stays unread. So 0xF2 gives flags 2 and a child position after it, while 0x07
    // starts a 7-byte class name.
    void ReadFilerFlags(FormObject& object) {
        const std::uint8_t first = PeekByte();
        if ((first & 0xF0) != 0xF0)
            return;
        object.Flags = first & 0x0F;
        // The known flags cover bits 1, 2 and 4, so 0xF8 to 0xFF fail here. pos_ has not moved
        // yet, so the offset is that of the flags byte itself.
        if ((object.Flags & ~AllFilerFlags) != 0)
            Fail("unknown filer flags " + std::to_string(object.Flags), pos_);
        ++pos_;
        if ((object.Flags & ffChildPos) != 0)
            object.ChildPos = ReadInteger("child position");
    }

    FormProperty ReadProperty() {
        FormProperty property;
        property.Offset = pos_;
        property.Name = ReadShortString();
        ScopeGuard scope(*this, property.Name, true);
        property.Value = ReadValue();
        return property;
    }

    // Consumes the 0 byte that ends a list of properties, children or values, if it is next.
    bool AtEndMarker() {
        if (PeekByte() != 0)
            return false;
        ++pos_;
        return true;
    }

    // Reads a complete typed value and checks its type afterwards, which is why the start is kept
    // for the message. Currency is refused although it also fills the Integer field.
    std::int64_t ReadInteger(std::string_view what) {
        const std::size_t start = pos_;
        const FormValue value = ReadValue();
        if (!IsIntegerType(value.Type))
            Fail(std::string(what) + " is not an integer", start);
        return value.Integer;
    }

    FormValue ReadValue() {
        const std::size_t start = pos_;
        const std::uint8_t typeByte = ReadByte();
        // Must precede the cast, so that the switch in ReadPayload meets declared enumerators
        // only: 21 is the last one and 22 fails.
        if (typeByte > LastValueType)
            Fail("unknown value type " + std::to_string(typeByte), start);
        FormValue value{.Type = ValueType(typeByte)};
        ReadPayload(value);
        return value;
    }

    void ReadPayload(FormValue& value) {
        switch (value.Type) {
        case ValueType::Int8:
            // The narrow signed cast extends the sign: byte 0xFF becomes -1, not 255. The 2- and
            // 4-byte cases work the same way.
            value.Integer = std::int8_t(ReadUnsigned(1));
            break;
        case ValueType::Int16:
            value.Integer = std::int16_t(ReadUnsigned(2));
            break;
        case ValueType::Int32:
            value.Integer = std::int32_t(ReadUnsigned(4));
            break;
        case ValueType::Int64:
        case ValueType::Currency:
            // Currency stays a scaled integer, so no rounding takes place.
            value.Integer = std::int64_t(ReadUnsigned(8));
            break;
        case ValueType::Single:
            value.Float = std::bit_cast<float>(std::uint32_t(ReadUnsigned(4)));
            break;
        case ValueType::Double:
        case ValueType::Date:
            value.Float = std::bit_cast<double>(ReadUnsigned(8));
            break;
        case ValueType::Extended:
            value.Float = ReadExtended();
            break;
        case ValueType::String:
        case ValueType::Ident:
            value.Bytes = ReadCounted(1, 1);
            break;
        case ValueType::LString:
        case ValueType::Binary:
        case ValueType::Utf8String:
            value.Bytes = ReadCounted(4, 1);
            break;
        case ValueType::WString:
            value.Wide = ReadWide();
            break;
        case ValueType::Set:
            value.Members = ReadSetMembers();
            break;
        case ValueType::List:
            value.List = ReadList();
            break;
        case ValueType::Collection:
            value.Items = ReadCollection();
            break;
        case ValueType::Null:
        case ValueType::Nil:
        case ValueType::False:
        case ValueType::True:
            // The type byte alone is the whole value.
            break;
        }
    }

    long double ReadExtended() {
        ExtendedBytes bytes{};
        const std::span<const std::uint8_t> raw = Take(bytes.size());
        std::copy(raw.begin(), raw.end(), bytes.begin());
        return DecodeExtended(bytes);
    }

    std::u16string ReadWide() {
        // The count is in 16-bit units, so a count of 3 takes 6 bytes and the raw size is even.
        const std::string raw = ReadCounted(4, 2);
        std::u16string units(raw.size() / 2, u'\0');
        // The low byte comes first: 0x41 0x04 gives 0x0441. The casts to an unsigned byte keep a
        // signed char from spreading its sign bit over the other half.
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(std::uint8_t(raw[2 * i]) | (std::uint8_t(raw[2 * i + 1]) << 8));
        return units;
    }

    // A set has no separate end marker: an empty short string, a lone 0 length byte, closes it.
    std::vector<std::string> ReadSetMembers() {
        std::vector<std::string> members;
        for (std::string member = ReadShortString(); !member.empty(); member = ReadShortString())
            members.push_back(std::move(member));
        return members;
    }

    std::vector<FormValue> ReadList() {
        std::vector<FormValue> items;
        while (!AtEndMarker()) {
            // Named by its zero-based position, as the item is not yet in the vector. Lists within
            // lists give paths such as "Rows[1][0]".
            ScopeGuard scope(*this, "[" + std::to_string(items.size()) + "]", true);
            items.push_back(ReadValue());
        }
        return items;
    }

    std::vector<FormCollectionItem> ReadCollection() {
        std::vector<FormCollectionItem> items;
        while (!AtEndMarker()) {
            ScopeGuard scope(*this, "[" + std::to_string(items.size()) + "]", true);
            items.push_back(ReadCollectionItem());
        }
        return items;
    }

    FormCollectionItem ReadCollectionItem() {
        FormCollectionItem item;
        // The index is optional. An item begins with the list marker or with an integer value, and
        // one peeked byte tells which.
        if (PeekByte() != std::uint8_t(ValueType::List))
            item.Index = ReadInteger("collection item index");
        const std::size_t start = pos_;
        if (ReadByte() != std::uint8_t(ValueType::List))
            Fail("collection item does not start with a list marker", start);
        // Despite the list marker, named properties follow rather than bare values. Their 0 byte
        // ends the item; the collection has another of its own.
        while (!AtEndMarker())
            item.Properties.push_back(ReadProperty());
        return item;
    }

    std::string ReadShortString() { return ReadCounted(1, 1); }

    // A count of `countSize` bytes, then that many units of `unitSize` bytes. The count is
    // checked against what is left before anything is allocated, so absurd lengths cannot
    // exhaust memory.
    std::string ReadCounted(std::size_t countSize, std::size_t unitSize) {
        const std::size_t start = pos_;
        const std::uint64_t count = ReadUnsigned(countSize);
        const std::uint64_t left = data_.size() - pos_;
        // Dividing what is left avoids the overflow that multiplying the count could cause. With 5
        // bytes left and units of 2, a count of 2 passes and 3 fails.
        if (count > left / unitSize)
            Fail("length " + std::to_string(count) + " runs past the end of the stream", start);
        const std::span<const std::uint8_t> raw = Take(std::size_t(count) * unitSize);
        return std::string(raw.begin(), raw.end());
    }

    // A little-endian unsigned integer of `size` bytes.
    std::uint64_t ReadUnsigned(std::size_t size) {
        const std::span<const std::uint8_t> raw = Take(size);
        std::uint64_t value = 0;
        // Goes from the last byte to the first, so 0x34 0x12 gives 0x1234.
        for (std::size_t i = size; i-- > 0;)
            value = (value << 8) | raw[i];
        return value;
    }

    std::uint8_t ReadByte() { return Take(1)[0]; }

    // Fails at the end of the data, so a list without its end marker stops with an error instead
    // of looping.
    std::uint8_t PeekByte() {
        if (pos_ >= data_.size())
            FailAtEnd();
        return data_[pos_];
    }

    std::span<const std::uint8_t> Take(std::size_t size) {
        // Compares with the remainder rather than adding to pos_, which could overflow. The
        // subtraction cannot wrap because pos_ stays at or below the data size.
        if (size > data_.size() - pos_)
            FailAtEnd();
        const std::span<const std::uint8_t> raw = data_.subspan(pos_, size);
        pos_ += size;
        return raw;
    }

    [[noreturn]] void FailAtEnd() { Fail("stream ends", pos_, "inside"); }

    // Takes the offset as a parameter because callers have often read past the start of the faulty
    // item by then.
    [[noreturn]] void Fail(const std::string& problem, std::size_t offset,
                           std::string_view preposition = "in") {
        std::string message = problem;
        if (!scopes_.empty())
            message += " " + std::string(preposition) + " " + Where();
        // Names come from the stream as they are, so the message shows their bytes escaped.
        throw EReadError(base::PrintableText(message) + " at offset " + std::to_string(offset));
    }

    // "object Form1.Button1" or "property Form1.Font.Style".
    std::string Where() const {
        // Joins the open scopes from the outermost inwards, with no dot before an index: "Form1",
        // "Items", "[2]", "Caption" become "Form1.Items[2].Caption". The innermost scope decides
        // the leading word, so at least one must be open.
        std::string path;
        for (const Scope& scope : scopes_) {
            if (!path.empty() && !scope.Name.starts_with('['))
                path += '.';
            path += scope.Name;
        }
        return (scopes_.back().IsProperty ? "property " : "object ") + path;
    }

    // A view of the caller's bytes, which must outlive the reader. The resulting tree holds
    // copies.
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::vector<Scope> scopes_;
};

} // namespace

FormObject ReadBinaryForm(std::span<const std::uint8_t> stream) {
    return BinaryFormReader(stream).ReadStream();
}

} // namespace vcl
