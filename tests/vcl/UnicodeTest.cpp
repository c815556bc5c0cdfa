/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 on well-formed text and on input that no
 * valid text contains. Bad input is expected to yield U+FFFD in its place while the rest of the
 * string is kept.
 */
#include "vcl/Unicode.h"

#include <gtest/gtest.h>

TEST(UnicodeTest, RoundTripsEveryPlane) {
    // These take one, two, three and four bytes in UTF-8, and the last needs a surrogate pair in
    // UTF-16.
    const std::u16string text = u"A\u00e9\u5929\U0001F600";
    EXPECT_EQ(vcl::Utf8ToUtf16(vcl::Utf16ToUtf8(text)), text);
    EXPECT_EQ(vcl::Utf16ToUtf8(u"\u5929"), "\xe5\xa4\xa9");
}

TEST(UnicodeTest, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xff", u"\ufffd"},         {"\xe5\xa4", u"\ufffd"}, // cut short
        {"\xc0\x80", u"\ufffd"},                              // overlong
        {"\xed\xa0\x80", u"\ufffd"},                          // encoded surrogate
        {"a\x80z", u"a\ufffdz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
    EXPECT_EQ(vcl::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

TEST(UnicodeTest, CodePointsJoinPairsAndReplaceLoneSurrogates) {
    const std::u16string lowAlone(1, char16_t(0xDC00));
    const std::u16string highAtEnd = u"a" + std::u16string(1, char16_t(0xD83D));
    EXPECT_EQ(vcl::Utf16ToUtf32(u"A\u5929\U0001F600"), U"A\u5929\U0001F600");
    EXPECT_EQ(vcl::Utf16ToUtf32(lowAlone), U"\ufffd");
    EXPECT_EQ(vcl::Utf16ToUtf32(highAtEnd), U"a\ufffd");
    EXPECT_EQ(vcl::Utf32ToUtf8(U"\u5929\U0001F600"), "\xe5\xa4\xa9\xf0\x9f\x98\x80");
    // 0x110000 is one past the highest code point, U+10FFFF.
    EXPECT_EQ(vcl::Utf32ToUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}),
              "\xef\xbf\xbd\xef\xbf\xbd");
}
