/*
 * Builds form objects in memory and checks that the binary and text writers, the binary reader and
 * the text parser agree on them. The main test writes one form both ways, reads each result back
 * and compares the rewritten output. Others pin the exact text layout, the choice of string type,
 * and the errors for values that a format cannot hold. The last test checks the ten-byte encoding
 * of long double on its own.
 */
#include "vcl/Exceptions.h"
#include "vcl/streams/BinaryFormReader.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/Extended.h"
#include "vcl/streams/TextFormParser.h"
#include "vcl/streams/TextFormWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vcl;

namespace {

FormProperty P(std::string name, FormValue value) {
    return FormProperty{.Name = std::move(name), .Value = std::move(value)};
}

// For kinds whose type says everything, such as True or Nil; the payload fields keep their
// defaults.
FormValue Of(ValueType type) {
    return FormValue{.Type = type};
}
FormValue Float(ValueType type, long double value) {
    return {.Type = type, .Float = value};
}
// Makes an identifier value without checking the name, which lets a test pass in one that the text
// writer must reject.
FormValue Word(std::string name) {
    return {.Type = ValueType::Ident, .Bytes = std::move(name)};
}
// The integer counts ten-thousandths: 123456 is 12.3456, and -15000 is written as -1.5c.
FormValue Currency(std::int64_t ten) {
    return {.Type = ValueType::Currency, .Integer = ten};
}
FormValue Binary(std::string bytes) {
    return {.Type = ValueType::Binary, .Bytes = std::move(bytes)};
}
FormValue Set(std::vector<std::string> members) {
    return {.Type = ValueType::Set, .Members = std::move(members)};
}
FormValue List(std::vector<FormValue> items) {
    return {.Type = ValueType::List, .List = std::move(items)};
}
FormValue Collection(std::vector<FormCollectionItem> items) {
    return {.Type = ValueType::Collection, .Items = std::move(items)};
}

// Returns the bytes 0, 1, 2 and so on up to count - 1, so a lost or swapped byte shows up in the
// hexadecimal text.
std::string Counting(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i);
    return bytes;
}

// One property of every kind that both forms can hold, and objects with every header.
FormObject EveryKind() {
    using L = std::numeric_limits<long double>;
    FormObject root{.ClassName = "TForm1", .Name = "Form1"};
    // Many values sit at an edge. The integers need 8, 16, 32 and 64 bits in turn; 300 characters
    // exceed the 255 that a String holds; 70 bytes fill two text lines of 32 and leave 6 over. The
    // wide string mixes a quote, a line break and a character that takes two UTF-16 units.
    root.Properties = {
        P("Small", FormValue::Int(-128)),
        P("Medium", FormValue::Int(-300)),
        P("Large", FormValue::Int(100000)),
        P("Huge", FormValue::Int(std::int64_t(1) << 40)),
        P("Lowest", FormValue::Int(std::numeric_limits<std::int64_t>::min())),
        P("Tenth", Float(ValueType::Extended, 0.1L)),
        P("Vast", Float(ValueType::Extended, L::max())),
        P("Tiny", Float(ValueType::Extended, L::denorm_min())),
        P("NegativeZero", Float(ValueType::Extended, -0.0L)),
        P("Whole", Float(ValueType::Extended, 100)),
        P("SingleTenth", Float(ValueType::Single, 0.1f)),
        P("DoubleTenth", Float(ValueType::Double, 0.1)),
        P("When", Float(ValueType::Date, 45000.25)),
        P("Price", Currency(123456)),
        P("Debt", Currency(std::numeric_limits<std::int64_t>::min())),
        P("Caption", FormValue::Text(u"It's")),
        P("Long", FormValue::Text(std::u16string(300, u'a'))),
        P("Wide", FormValue::Text(u"Gr\u00FC\u00DFe\r\n\U0001F600'")),
        P("Nothing", FormValue::Text(u"")),
        P("Font.Color", Word("clWindowText")),
        P("No", Of(ValueType::False)),
        P("Yes", Of(ValueType::True)),
        P("Ref", Of(ValueType::Nil)),
        P("Variant", Of(ValueType::Null)),
        P("Data", Binary(Counting(70))),
        P("NoData", Binary("")),
        P("Style", Set({"fsBold", "fsItalic"})),
        P("NoStyle", Set({})),
        P("Lines",
          List({FormValue::Text(u"a"), FormValue::Int(1), List({Binary("\x01")}), List({})})),
        P("Columns", Collection({{.Properties = {P("Width", FormValue::Int(10))}},
                                 {.Index = 3, .Properties = {}},
                                 {.Properties = {P("Sub", Collection({FormCollectionItem{}}))}}})),
        P("NoColumns", Collection({})),
    };
    // The headers cover no flags, a negative position, an inline object, and an unnamed one that
    // combines two flags with a position too large for one byte.
    root.Children = {
        FormObject{.ClassName = "TButton", .Name = "Button1"},
        FormObject{.ClassName = "TPanel", .Name = "Panel1", .Flags = ffChildPos, .ChildPos = -2},
        FormObject{.ClassName = "TFrame1", .Name = "Frame1", .Flags = ffInline},
        FormObject{.ClassName = "TLabel", .Flags = ffInherited | ffChildPos, .ChildPos = 300},
    };
    // Index 2 is Frame1, so the list above must keep its order. This gives the form a second level
    // of nesting.
    root.Children[2].Children.push_back(FormObject{.ClassName = "TEdit", .Name = "Edit1"});
    return root;
}

} // namespace

// Compares written output instead of FormObject values. That also catches a lost sign on negative
// zero, which == on floating-point numbers would miss.
TEST(RoundTripTest, EveryKindSurvivesBothFormsExactly) {
    const FormObject form = EveryKind();
    const std::vector<std::uint8_t> binary = WriteBinaryForm(form);
    const std::string text = WriteTextForm(form);
    // The text goes back to binary, so a kind or width that the text fails to convey appears as a
    // byte difference.
    EXPECT_EQ(WriteBinaryForm(ParseTextForm(text)), binary) << text;
    EXPECT_EQ(WriteTextForm(ReadBinaryForm(binary)), text);
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary)), binary);
}

TEST(RoundTripTest, TextHasTheConventionalLayout) {
    FormObject form{.ClassName = "TForm1", .Name = "Form1"};
    // Covers lists inside lists, an empty list, items with and without an index, and 34 bytes of
    // data, two more than a text line takes.
    form.Properties = {
        P("Lines", List({FormValue::Text(u"a"), List({FormValue::Int(1)}), List({})})),
        P("Columns", Collection({{.Properties = {P("Width", FormValue::Int(10))}},
                                 {.Index = 3, .Properties = {}}})),
        P("Data", Binary(Counting(34))),
        P("Style", Set({"fsBold", "fsItalic"})),
        P("Title", FormValue::Text(u"It's\r\nok")),
        P("Price", Currency(-15000)),
        P("Ratio", Float(ValueType::Single, 0.1f)),
        P("Whole", Float(ValueType::Extended, 2)),
    };
    form.Children = {
        FormObject{.ClassName = "TPanel", .Name = "Panel1", .Flags = ffChildPos, .ChildPos = 2},
        FormObject{.ClassName = "TLabel", .Flags = ffInherited},
    };
    // Closing brackets follow the last element on its own line, while an item's end stands alone.
    // An item shows its index in brackets when it has one, and a child shows its position when
    // ffChildPos is set. Whole numbers of type Extended keep a decimal point, as in 2.0, since a
    // bare 2 would read back as an integer. The Single suffix s likewise preserves the type of
    // 0.1.
    EXPECT_EQ(WriteTextForm(form),
              "object Form1: TForm1\n"
              "  Lines = (\n"
              "    'a'\n"
              "    (\n"
              "      1)\n"
              "    ())\n"
              "  Columns = <\n"
              "    item\n"
              "      Width = 10\n"
              "    end\n"
              "    item [3]\n"
              "    end>\n"
              "  Data = {\n"
              "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
              "    2021}\n"
              "  Style = [fsBold, fsItalic]\n"
              "  Title = 'It''s'#13#10'ok'\n"
              "  Price = -1.5c\n"
              "  Ratio = 0.1s\n"
              "  Whole = 2.0\n"
              "  object Panel1: TPanel [2]\n"
              "  end\n"
              "  inherited TLabel\n"
              "  end\n"
              "end\n");
}

TEST(RoundTripTest, TextChoosesTheStringTypeByContent) {
    struct Case {
        std::u16string Text;
        ValueType Type;
    };
    // Characters from space to ~ give String up to 255 characters and LString from 256. A tab, the
    // delete character 0x7F or a non-ASCII letter makes it a WString, even in a short text.
    const Case cases[] = {
        {u"", ValueType::String},
        {u" ~", ValueType::String},
        {std::u16string(255, u'x'), ValueType::String},
        {std::u16string(256, u'x'), ValueType::LString},
        {u"a\tb", ValueType::WString},
        {u"\x7F", ValueType::WString},
        {u"\u00E9", ValueType::WString},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormValue::Text(c.Text).Type, c.Type) << c.Text.size();
}

// The two-byte sequences C3 BC and C3 9F become the character codes 252 and 223, not four separate
// byte codes. Parsing that text fills Wide, not Bytes, so the original value type does not
// survive, and this kind is absent from EveryKind().
TEST(RoundTripTest, Utf8StringIsWrittenAsTextOfItsCharacters) {
    FormObject form{.ClassName = "TForm1", .Name = "Form1"};
    form.Properties = {
        P("Caption", {.Type = ValueType::Utf8String, .Bytes = "Gr\xC3\xBC\xC3\x9F"})};
    const std::string text = WriteTextForm(form);
    EXPECT_NE(text.find("Caption = 'Gr'#252#223\n"), std::string::npos) << text;
    EXPECT_EQ(ParseTextForm(text).Properties[0].Value.Wide, u"Gr\u00FC\u00DF");
}

TEST(RoundTripTest, WhatTheTextFormCannotHoldIsAnError) {
    // An identifier with blanks would parse as something else, NaN and infinity have no numeral in
    // the text form, and a lone C3 is the start of an unfinished UTF-8 sequence.
    const FormValue values[] = {
        Word("not an identifier"),
        Float(ValueType::Double, std::numeric_limits<double>::quiet_NaN()),
        Float(ValueType::Extended, std::numeric_limits<long double>::infinity()),
        {.Type = ValueType::Utf8String, .Bytes = "\xC3"},
    };
    for (const FormValue& value : values) {
        FormObject form{.ClassName = "TForm1", .Name = "Form1", .Properties = {P("X", value)}};
        EXPECT_THROW(WriteTextForm(form), EFilerError) << DescribeValueType(value.Type);
    }
}

// A name's length is stored in one byte, so 256 characters are one too many. An Int8 value of 1000
// lies outside -128 to 127, and the writer must throw instead of truncating it or choosing a wider
// type.
TEST(RoundTripTest, BinaryWriterRefusesWhatTheFormatCannotHold) {
    const FormObject longName{.ClassName = std::string(256, 'T')};
    EXPECT_THROW(WriteBinaryForm(longName), EFilerError);
    FormObject narrow{.ClassName = "TForm1"};
    narrow.Properties = {P("X", {.Type = ValueType::Int8, .Integer = 1000})};
    EXPECT_THROW(WriteBinaryForm(narrow), EFilerError);
}

// A class name whose length byte would look like filer flags gets an explicit empty flags
// byte so that it reads back.
TEST(RoundTripTest, ClassNameOfFlagLikeLengthReadsBack) {
    // 0xF2 is 242, a length that still fits its byte but has the high half F that marks a flags
    // byte.
    const FormObject form{.ClassName = std::string(0xF2, 'T'), .Name = "X"};
    const std::vector<std::uint8_t> binary = WriteBinaryForm(form);
    // Byte 4 is the first after the four-byte signature. 0xF0 there means flags present but none
    // set, and the length 0xF2 comes after it.
    EXPECT_EQ(binary[4], 0xF0);
    EXPECT_EQ(ReadBinaryForm(binary).ClassName, form.ClassName);
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary)), binary);
}

TEST(ExtendedTest, EncodesTheTenByteLayout) {
    using L = std::numeric_limits<long double>;
    struct Case {
        long double Value;
        ExtendedBytes Bytes;
    };
    // The bytes run from least to most significant: eight of mantissa with an explicit leading one
    // bit, then two holding the exponent and, in the top bit, the sign. For 1.0 the exponent word
    // is 0x3FFF; for -2.0 it is 0x4000 with the sign added, 0xC000. The limits expected here are
    // those of the 80-bit x87 long double.
    const Case cases[] = {
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {L::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
        {L::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {L::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
        {L::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeExtended(c.Value), c.Bytes) << double(c.Value);
        const long double decoded = DecodeExtended(c.Bytes);
        EXPECT_EQ(decoded, c.Value);
        // Zero and negative zero compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(decoded), std::signbit(c.Value));
    }
    // NaN is unequal even to itself, so it cannot go in the table.
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(L::quiet_NaN()))));
}
