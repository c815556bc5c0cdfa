/*
 * Feeds short texts to the form parser and checks the values it builds or the errors it throws.
 * Small helpers wrap a property or a body in a complete form, so a case states just the part that
 * matters. Error cases compare the message with its line and column, and a final sweep damages a
 * real form one character at a time.
 */
#include "vcl/streams/TextFormParser.h"

#include "StreamsTestSupport.h"
#include "vcl/Exceptions.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vcl;

namespace {

// Repeats the opening text depth times, then the closing text as often: "(", ")" and 2 give
// "(())".
std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

std::string Form(const std::string& body) {
    return "object Form1: TForm1\n" + body + "end\n";
}

// Turns a reading error into its message. Another kind of exception passes through and fails the
// test.
std::string MessageOf(const std::string& text) {
    try {
        ParseTextForm(text);
    } catch (const EReadError& error) {
        return error.Message();
    }
    // Matches none of the expected fragments, so a text that is wrongly accepted fails its case.
    return "(accepted)";
}

// The value of the only property of a form whose body is "  X = <text>".
FormValue ValueOf(const std::string& text) {
    // The value may run over several lines. With no property at all, at() throws.
    return ParseTextForm(Form("  X = " + text + "\n")).Properties.at(0).Value;
}

} // namespace

TEST(TextFormParserTest, ErrorsSayWhatAndWhere) {
    struct Case {
        std::string Text;
        std::string Fragment;
    };
    const Case cases[] = {
        {"", "expected object, inherited or inline at line 1, column 1"},
        {"form Form1: TForm1\nend\n", "expected object, inherited or inline at line 1, column 1"},
        {Form("  Left 0\n"), "expected '=' at line 2, column 8"},
        {Form("  Caption = 'Form1\n"), "unterminated string at line 2, column 13"},
        {"object Form1: TForm1\n  Left = 0\n",
         "expected a property, an object or end at line 3, column 1"},
        {Form("  Left = ]\n"), "expected a value at line 2, column 10"},
        {Form("  Left = 99999999999999999999\n"), "integer out of range at line 2, column 10"},
        {Form("  Left = 12ab\n"), "malformed number at line 2, column 10"},
        {Form("  Left = @\n"), "unexpected character '@' at line 2, column 10"},
        {Form("  Caption = #70000\n"), "bad character code at line 2, column 13"},
        {Form("  Caption = 'a' + 5\n"), "expected a string after + at line 2, column 19"},
        {Form("  Caption = '\xC3('\n"), "malformed UTF-8 in string at line 2, column 13"},
        {Form("  Data = {0A1}\n"),
         "odd number of hexadecimal digits in binary value at line 2, column 10"},
        {Form("  Data = {0G}\n"), "unexpected character 'G' in binary value at line 2, column 12"},
        {"object Form1: TForm1\n  Data = {00\n", "unterminated binary value at line 2, column 10"},
        {Form("  Style = [fsBold fsItalic]\n"), "expected ']' at line 2, column 19"},
        {Form("  Items = <\n    Width = 1\n  >\n"), "expected item at line 3, column 5"},
        {Form("  Price = 1.23456c\n"), "at most four decimals at line 2, column 11"},
        {Form("  object B: TButton\n  end\n  Left = 0\n"),
         "property Left after a child object at line 4, column 3"},
        {Form("  object B: TButton [x]\n  end\n"), "expected an integer at line 2, column 22"},
        {Form("") + "object", "text after the end of the root object at line 3, column 1"},
        {Form("  L = " + Nested("(", ")", 100) + "\n"), "nesting deeper than 64 levels at line 2"},
        {Nested("object A: TA\n", "end\n", 100), "nesting deeper than 64 levels at line 65"},
    };
    for (const Case& c : cases) {
        const std::string message = MessageOf(c.Text);
        EXPECT_NE(message.find(c.Fragment), std::string::npos) << c.Text << "\n" << message;
    }
}

TEST(TextFormParserTest, StringsJoinPartsCodesAndLines) {
    EXPECT_EQ(ValueOf("'a'#13#10'b'").Wide, u"a\r\nb");
    // A plus sign carries the string over a line break, and a doubled quote stands for one.
    EXPECT_EQ(ValueOf("'It''s' +\n    ' ok'").Bytes, "It's ok");
    // Codes may be hexadecimal or decimal: $41 is 65, the letter A, and 66 is B.
    EXPECT_EQ(ValueOf("#$41#66").Bytes, "AB");
    // The emoji is one UTF-8 sequence of four bytes but two UTF-16 units in Wide.
    EXPECT_EQ(ValueOf("'\xC3\xA9\xF0\x9F\x98\x80'").Wide, u"\u00E9\U0001F600");
    EXPECT_EQ(ValueOf("''").Type, ValueType::String);
}

TEST(TextFormParserTest, ScalarsTakeTheirNarrowestOrSuffixedType) {
    struct Case {
        std::string Text;
        ValueType Type;
    };
    // The integers lie at or just past the edge of a width: 128 no longer fits Int8, -32769 misses
    // Int16 by one, and 2147483648 misses Int32 by one. $FF is the number 255, not a byte of -1,
    // and so needs Int16. Keywords are recognized in any case.
    const Case cases[] = {
        {"-128", ValueType::Int8},        {"128", ValueType::Int16},
        {"$FF", ValueType::Int16},        {"-32769", ValueType::Int32},
        {"2147483648", ValueType::Int64}, {"1.5", ValueType::Extended},
        {"1e3", ValueType::Extended},     {"1.5s", ValueType::Single},
        {"1.5f", ValueType::Double},      {"1.5d", ValueType::Date},
        {"1.5c", ValueType::Currency},    {"true", ValueType::True},
        {"FALSE", ValueType::False},      {"nil", ValueType::Nil},
        {"Null", ValueType::Null},        {"clRed", ValueType::Ident},
        {"[]", ValueType::Set},           {"{}", ValueType::Binary},
        {"()", ValueType::List},          {"<>", ValueType::Collection},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(c.Text).Type, c.Type) << c.Text;
    // Scaled by 10000 this is -9223372036854775808, whose magnitude is one more than the largest
    // positive value, so the range depends on the sign.
    EXPECT_EQ(ValueOf("-922337203685477.5808c").Integer, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ValueOf("$7FFFFFFFFFFFFFFF").Integer, std::numeric_limits<std::int64_t>::max());
}

TEST(TextFormParserTest, AcceptsOtherLineEndsAndUnnamedObjects) {
    // Combines a UTF-8 byte order mark, CR LF line ends, and a last end with no line break. The
    // [4] sets ffChildPos beside ffInline.
    const FormObject form =
        ParseTextForm("\xEF\xBB\xBFinline Frame1: TFrame1 [4]\r\n  object TLabel\r\n  end\r\nend");
    EXPECT_EQ(form.Flags, ffInline | ffChildPos);
    EXPECT_EQ(form.ChildPos, 4);
    ASSERT_EQ(form.Children.size(), 1u);
    EXPECT_EQ(form.Children[0].ClassName, "TLabel");
    EXPECT_EQ(form.Children[0].Name, "");
}

// Every change of one character to one that means something in the text form either parses
// or is rejected as a reading error.
TEST(TextFormParserTest, NoSingleCharacterChangeMakesItMisbehave) {
    const std::string text = streamstest::ReadFile(UNIT1_DFM);
    // Without this an unreadable file would give an empty text, and the loop would pass having
    // tested nothing.
    ASSERT_FALSE(text.empty());
    const std::string replacements = "'#${}()[]<>=:,+-.09AeEs \n\t\x7F\xC3\xFF";
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The null character is added as a counted string, since a literal converted to
        // std::string stops at its first null.
        for (char replacement : replacements + std::string(1, '\0')) {
            std::string changed = text;
            // Overwrites in place, so the length stays the same and each round starts from an
            // undamaged copy.
            changed[at] = replacement;
            try {
                ParseTextForm(changed);
            } catch (const EReadError&) {
            }
        }
    }
}
