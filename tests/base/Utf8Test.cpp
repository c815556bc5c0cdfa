/*
 * Checks the UTF-8 decoder on well-formed and malformed bytes, then the conversions to UTF-16.
 * DecodeUtf8 takes a position and moves it past what it consumed, whether or not that decoded, so
 * the tests compare the position as well as the value. A small encoder supplies the valid form of
 * every scalar value.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct Sequence {
    const char* Name;
    std::string Bytes;
    std::optional<char32_t> Decoded;
    std::size_t Length; // how far the decoder moves on
};

// A sequence cut short is consumed only up to the byte that breaks it: F0 9F before "A" moves on
// by 2, so the "A" is left to be decoded next.
const Sequence Sequences[] = {
    {"ASCII", "A", U'A', 1},
    {"two bytes", "\xC3\xA9", U'\u00E9', 2},
    {"three bytes", "\xE5\xA4\xA9", U'\u5929', 3},
    {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
    {"the last scalar value", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
    {"U+FFFD itself", "\xEF\xBF\xBD", U'\uFFFD', 3},
    {"overlong NUL", "\xC0\x80", std::nullopt, 2},
    {"overlong slash in three bytes", "\xE0\x80\xAF", std::nullopt, 3},
    {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", std::nullopt, 4},
    {"first surrogate", "\xED\xA0\x80", std::nullopt, 3},
    {"last surrogate", "\xED\xBF\xBF", std::nullopt, 3},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 4},
    {"lead byte of beyond U+13FFFF", "\xF5\x80\x80\x80", std::nullopt, 4},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt, 1},
    {"lone continuation", "\x80", std::nullopt, 1},
    {"byte never in UTF-8", "\xFF", std::nullopt, 1},
    {"truncated at the end", "\xE5\xA4", std::nullopt, 2},
    {"truncated by ASCII",
     "\xF0\x9F"
     "A",
     std::nullopt, 2},
    {"truncated by a new lead", "\xE5\xC3\xA9", std::nullopt, 1},
};

TEST(Utf8Test, DecodesOneSequenceAndRefusesEveryMalformedForm) {
    for (const Sequence& s : Sequences) {
        std::size_t at = 0;
        EXPECT_EQ(base::DecodeUtf8(s.Bytes, at), s.Decoded) << s.Name;
        EXPECT_EQ(at, s.Length) << s.Name;
    }
}

// Each scalar value in its shortest form, as the standard writes it.
std::string Encoded(char32_t c) {
    if (c < 0x80)
        return {char(c)};
    if (c < 0x800)
        return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    // U+5929 comes through here: its top four bits give E5, the middle six A4 and the last six A9.
    if (c < 0x10000)
        return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    return {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
            char(0x80 | (c & 0x3F))};
}

TEST(Utf8Test, EveryScalarValueDecodesToItself) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values, so the loop jumps from U+D7FF to U+E000.
        if (c == 0xD800)
            c = 0xE000;
        const std::string bytes = Encoded(c);
        std::size_t at = 0;
        // An assertion stops at the first failure instead of reporting up to a million of them.
        ASSERT_EQ(base::DecodeUtf8(bytes, at), c) << std::hex << std::uint32_t(c);
        ASSERT_EQ(at, bytes.size());
    }
}

TEST(Utf8Test, ConversionsReplaceOrRefuseWhatIsMalformed) {
    // Each malformed sequence becomes one U+FFFD whatever its length: the two bytes C0 80, the
    // three of the surrogate and the two cut off at the end.
    const std::string mixed = "a\xC0\x80z\xED\xA0\x80\xF0\x9F\x98\x80\xE5\xA4";
    EXPECT_EQ(base::Utf8ToUtf16(mixed), u"a\uFFFDz\uFFFD\U0001F600\uFFFD");
    EXPECT_EQ(base::StrictUtf8ToUtf16(mixed), std::nullopt);
    EXPECT_EQ(base::StrictUtf8ToUtf16("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"),
              std::u16string(u"Gr\u00FC\u00DF \U0001F600"));
    // Empty input is valid and gives an empty string, not the nullopt that marks malformed bytes.
    EXPECT_EQ(base::StrictUtf8ToUtf16(""), std::u16string());
}

} // namespace
