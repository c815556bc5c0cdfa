/*
 * Runs the X11 property code on arbitrary input and throws ContractViolation when a result breaks
 * a promise. Resource text is parsed twice: once as given, to look at the range and form of what
 * came out, and once with known entries appended, to see that those decide the settings. Icon
 * bytes are split into a size and pixels, and the check works out for itself whether they fit
 * before comparing that with what NetWmIcon did.
 */
#include "X11PropertyChecks.h"

#include "ContractViolation.h"
#include "wsi/x11/DesktopResources.h"
#include "wsi/x11/NetWmIcon.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fuzzcheck {
namespace {

using wsi::x11::DesktopResources;

void Require(bool holds, const char* promise) {
    if (!holds)
        throw ContractViolation(promise);
}

void RequireResolutionInRange(const DesktopResources& resources) {
    if (resources.PixelsPerInch)
        Require(*resources.PixelsPerInch >= wsi::x11::LowestPixelsPerInch &&
                    *resources.PixelsPerInch <= wsi::x11::HighestPixelsPerInch,
                "a resolution outside the accepted range was taken");
    // Neither being set is fine: the text may hold no Xft.dpi at all.
    Require(!(resources.PixelsPerInch && resources.RejectedDpi),
            "Xft.dpi was both taken and rejected");
    // Bytes from 0x80 up fail either way: as a signed char they are negative and miss the lower
    // bound, as an unsigned one they miss the upper.
    const auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
    Require(!resources.RejectedDpi || std::ranges::all_of(*resources.RejectedDpi, printable),
            "a rejected Xft.dpi holds a byte that is no printable ASCII");
    // Each byte shown takes at most four characters (\xNN), then "..." marks the cut.
    Require(!resources.RejectedDpi ||
                resources.RejectedDpi->size() <= 4 * wsi::x11::LongestShownDpi + 3,
            "a rejected Xft.dpi is shown longer than the shown length allows");
}

// Two empty lines end whatever line the text ends in, even one continued by a backslash.
const std::string ExactEntries = "\n\n"
                                 "Xft.dpi: 96\n"
                                 "Xft.antialias: false\n"
                                 "Xft.hinting: 1\n"
                                 "Xft.hintstyle: hintfull\n"
                                 "Xft.rgba: bgr\n"
                                 "Xft.lcdfilter: lcdlight\n"
                                 // Less specific than the exact names, so they change nothing.
                                 "*dpi: 200\n"
                                 "?.antialias: true\n"
                                 "Xft*hintstyle: hintnone\n"
                                 "*Xft.rgba: rgb\n";

void RequireExactEntriesDecide(std::string_view text) {
    // The entries go after the input, so a conflicting Xft.dpi in the input comes earlier and has
    // to lose.
    const DesktopResources resources =
        wsi::x11::ParseDesktopResources(std::string(text) + ExactEntries);
    const gdi::DesktopTextSettings& settings = resources.Text;
    Require(resources.PixelsPerInch == 96 && !resources.RejectedDpi,
            "Xft.dpi written last did not decide the resolution");
    Require(settings.Antialias == false && settings.Hinting == true,
            "Xft.antialias or Xft.hinting written last did not decide");
    Require(settings.Style == gdi::HintStyle::Full &&
                settings.Subpixels == gdi::SubpixelOrder::Bgr &&
                settings.Filter == gdi::LcdFilter::Light,
            "Xft.hintstyle, Xft.rgba or Xft.lcdfilter written last did not decide");
}

// Needs at + 3 to lie inside the span. Each byte is widened before its shift, so the top one does
// not shift into the sign of an int.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

} // namespace

void CheckDesktopResources(std::string_view text) {
    RequireResolutionInRange(wsi::x11::ParseDesktopResources(text));
    RequireExactEntriesDecide(text);
}

void CheckNetWmIcon(std::span<const std::uint8_t> bytes) {
    // Both size fields have to be there before U32At may read them.
    if (bytes.size() < 8)
        return;
    base::IconImage icon;
    // Values above the largest int turn negative: the bytes FF FF FF FF give -1, which fits below
    // counts as no size.
    icon.Width = int(U32At(bytes, 0));
    icon.Height = int(U32At(bytes, 4));
    // One to three bytes left at the end are dropped: 15 bytes give the size and one pixel, since
    // 12 + 4 is past the end.
    for (std::size_t at = 8; at + 4 <= bytes.size(); at += 4)
        icon.Pixels.push_back(U32At(bytes, at));
    // The product is taken in 64 bits. In 32 bits, 65536 by 65536 would wrap to 0 and seem to fit
    // an empty pixel list.
    const bool fits = icon.Width > 0 && icon.Height > 0 &&
                      icon.Pixels.size() == std::uint64_t(icon.Width) * std::uint64_t(icon.Height);
    std::vector<std::uint32_t> value;
    try {
        value = wsi::x11::NetWmIcon(icon);
    } catch (const std::invalid_argument&) {
        Require(!fits, "a picture whose pixels fit its size was refused");
        return;
    }
    Require(fits, "a picture whose pixels do not fit its size was taken");
    // The length is compared first, which keeps value[0], value[1] and the range from
    // value.begin() + 2 within bounds. A 2 by 1 picture has to give four words: 2, 1 and its two
    // pixels.
    Require(value.size() == icon.Pixels.size() + 2 && value[0] == std::uint32_t(icon.Width) &&
                value[1] == std::uint32_t(icon.Height) &&
                std::equal(icon.Pixels.begin(), icon.Pixels.end(), value.begin() + 2),
            "the property is not the width, the height and the pixels");
}

} // namespace fuzzcheck
