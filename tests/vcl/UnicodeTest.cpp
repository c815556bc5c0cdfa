#include "vcl/Unicode.h"

#include <gtest/gtest.h>

TEST(UnicodeTest, RoundTripsEveryPlane) {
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
