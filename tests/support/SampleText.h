#pragma once

#include <string>
#include <string_view>

// The text the program puts on its strip, as the tests and benchmarks expect it: one glyph per
// UTF-16 code unit. A view of a literal, so a NUL follows its last unit.
inline constexpr std::u16string_view SampleText = u"天外有藍天，视野宽广无限。にちほん";

// The same text by code point, as assistive technology reads it. Every character of it lies in
// the Basic Multilingual Plane, so each code unit is a code point.
inline std::u32string SampleCodePoints() {
    return {SampleText.begin(), SampleText.end()};
}
