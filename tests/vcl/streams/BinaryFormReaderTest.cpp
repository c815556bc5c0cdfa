/*
 * Tests the reader of binary form streams, mostly with streams it must reject. Short helpers spell
 * out the format by hand: a signature, an object's class and name, its properties, then its
 * children. A table pairs each malformed stream with part of the expected message, which names the
 * problem, the property or object, and the byte offset. Further tests take a stored layout and cut
 * it at each length or change it one byte at a time.
 */
#include "vcl/streams/BinaryFormReader.h"

#include "StreamsTestSupport.h"
#include "vcl/Exceptions.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace vcl;
using namespace std::string_literals;
using streamstest::Bytes;

namespace {

// A short string: its length byte, then its bytes.
std::string S(const std::string& text) {
    // The length has to fit in one byte, so text may be at most 255 bytes long.
    return char(text.size()) + text;
}

// "TPF0", an object TForm1 named Form1, up to its first property (offset 17).
const std::string Header = "TPF0" + S("TForm1") + S("Form1");
// The first zero ends the property list, the second the list of children. The s suffix is needed
// because a plain literal would be taken to end at its first zero.
const std::string End = "\0\0"s;

std::string NestedObjects(int depth) {
    std::string stream = "TPF0";
    // The zero ends this object's properties, so the next object becomes its child.
    for (int i = 0; i < depth; ++i)
        stream += S("TPanel") + S("P" + std::to_string(i)) + '\0';
    // One zero per object ends its list of children, from the innermost outwards. Depth 2 gives
    // P0, zero, P1, zero, then two more zeros.
    for (int i = 0; i < depth; ++i)
        stream += '\0';
    return stream;
}

std::string MessageOf(const std::string& stream) {
    try {
        ReadBinaryForm(Bytes(stream));
    } catch (const EReadError& error) {
        return error.Message();
    }
    // Matches none of the expected fragments, so a stream that is wrongly accepted fails with a
    // readable message.
    return "(accepted)";
}

struct MalformedCase {
    const char* Name;
    std::string Stream;
    std::string Fragment;
};

// Offsets follow from Header's 17 bytes. In cut-string, the name Caption takes 8 bytes, so the
// type byte is at 25 and the length, which the message points to, at 26. Lengths are
// little-endian: 00 00 00 80 is 2147483648. Some literals are split because a hex escape would
// swallow a following letter such as F. Header and End must stay above this table, which is
// initialised from them.
const MalformedCase Malformed[] = {
    {"empty", "", "not a form stream: no TPF0 signature at offset 0"},
    {"cut-signature", "TPF", "no TPF0 signature at offset 0"},
    {"other-signature", "TPF1" + S("TForm1") + S("Form1") + End, "no TPF0 signature"},
    {"unknown-value-type", Header + S("Left") + "\x16" + End,
     "unknown value type 22 in property Form1.Left at offset 22"},
    {"cut-integer", Header + S("Width") + "\x04\x01\x02",
     "stream ends inside property Form1.Width at offset 24"},
    {"cut-string", Header + S("Caption") + "\x06\x05" + "Fo",
     "length 5 runs past the end of the stream in property Form1.Caption at offset 26"},
    {"huge-long-string", Header + S("S") + "\x0C\xFF\xFF\xFF\xFF" + End,
     "length 4294967295 runs past the end of the stream in property Form1.S at offset 20"},
    {"huge-wide-string", Header + S("W") + "\x12\x00\x00\x00\x80"s + "abcd" + End,
     "length 2147483648 runs past the end of the stream in property Form1.W"},
    {"huge-utf8-string", Header + S("U") + "\x14\x10\x00\x00\x00"s + "abc" + End,
     "length 16 runs past the end of the stream in property Form1.U"},
    {"huge-binary", Header + S("Data") + "\x0A\x00\x00\x00\x10"s + End,
     "length 268435456 runs past the end of the stream in property Form1.Data"},
    {"cut-set", Header + S("Style") + "\x0B" + S("fsBold"),
     "stream ends inside property Form1.Style at offset 31"},
    {"cut-extended", Header + S("X") + "\x05\x00\x00\x00\x00\x00\x00\x00\x80"s,
     "stream ends inside property Form1.X at offset 20"},
    {"cut-list", Header + S("L") + "\x01\x02\x05",
     "stream ends inside property Form1.L at offset 22"},
    {"no-end-of-children", Header + "\0"s, "stream ends inside object Form1 at offset 18"},
    {"cut-child", Header + "\0"s + S("TButton") + S("Button1") + S("Caption") + "\x06",
     "stream ends inside property Form1.Button1.Caption"},
    {"trailing-bytes", Header + End + "x", "trailing bytes after the root object at offset 19"},
    {"unknown-filer-flags", "TPF0\xF8" + S("TForm1") + S("Form1") + End,
     "unknown filer flags 8 at offset 4"},
    {"child-position-not-integer", "TPF0\xF2\x06" + S("x") + S("TForm1") + S("Form1") + End,
     "child position is not an integer at offset 5"},
    {"collection-item-without-list", Header + S("Items") + "\x0E\x02\x01\x05" + End,
     "collection item does not start with a list marker in property Form1.Items[0] at offset 26"},
    {"deep-objects", NestedObjects(200), "nesting deeper than 64 levels in object P0.P1."},
    {"deep-lists", Header + S("L") + std::string(100000, '\x01'),
     "nesting deeper than 64 levels in property Form1.L[0][0]"},
    // Names that would retitle and clear a terminal are shown escaped.
    {"terminal-controls-in-names",
     "TPF0" + S("TForm1") + S("\x1b]0;owned\x07") + S("\x1b[2J\\\x9b") + "\x16",
     "unknown value type 22 in property \\x1b]0;owned\\x07.\\x1b[2J\\\\\\x9b at offset 29"},
};

class MalformedStreamTest : public testing::TestWithParam<MalformedCase> {};

} // namespace

TEST_P(MalformedStreamTest, IsRejectedWithWhatAndWhere) {
    const std::string message = MessageOf(GetParam().Stream);
    EXPECT_NE(message.find(GetParam().Fragment), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedStreamTest, testing::ValuesIn(Malformed),
                         [](const testing::TestParamInfo<MalformedCase>& param) {
                             std::string name = param.param.Name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so cut-string becomes cut_string.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(BinaryFormReaderTest, NestingUpToTheLimitIsRead) {
    // The root counts as a level: 64 nested objects are the most that can be read, and 65 are one
    // too many.
    EXPECT_NO_THROW(ReadBinaryForm(Bytes(NestedObjects(64))));
    EXPECT_NE(MessageOf(NestedObjects(65)).find("nesting deeper"), std::string::npos);
}

TEST(BinaryFormReaderTest, EveryPrefixOfTheStoredLayoutIsRejected) {
    const std::string stream = streamstest::ReadFile(UNIT1_BIN);
    // The whole stream must be readable first, or the rejections below would prove nothing about
    // the cut.
    ASSERT_NO_THROW(ReadBinaryForm(Bytes(stream)));
    for (std::size_t size = 0; size < stream.size(); ++size) {
        const std::string message = MessageOf(stream.substr(0, size));
        EXPECT_NE(message.find("at offset"), std::string::npos) << size << ": " << message;
    }
}

// Every single-byte change either reads or is rejected as a reading error; the sanitizer
// builds watch that no byte outside the stream is touched.
TEST(BinaryFormReaderTest, NoSingleByteChangeMakesItMisbehave) {
    const std::string stream = streamstest::ReadFile(UNIT1_BIN);
    for (std::size_t at = 0; at < stream.size(); ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string changed = stream;
            changed[at] = char(byte);
            // Either outcome is fine here. An exception of another type is not caught and fails
            // the test.
            try {
                ReadBinaryForm(Bytes(changed));
            } catch (const EReadError&) {
            }
        }
    }
}
