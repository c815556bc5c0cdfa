/*
 * Converts UTF-8 to UTF-16 through iconv in one call over the whole input, and gives nothing if
 * that call or the opening of the converter fails.
 */
#include "vcl/streams/Utf8.h"

#include <iconv.h>
#include <memory>
#include <vector>

namespace vcl {
namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(iconv_t(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenUtf8ToUtf16() {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // iconv_open signals failure by -1, not null. Returning null makes the handle test as empty
    // and keeps iconv_close away from the -1.
    if (cd == iconv_t(-1))
        return nullptr;
    return IconvHandle(cd);
}

} // namespace

std::optional<std::u16string> DecodeUtf8Strict(std::string_view utf8) {
    const IconvHandle cd = OpenUtf8ToUtf16();
    if (!cd)
        return std::nullopt;
    // Each input byte gives at most one UTF-16 unit (four bytes give two).
    std::vector<char> out(utf8.size() * 2);
    std::vector<char> in(utf8.begin(), utf8.end());
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // A sequence cut off at the end of the input also makes iconv return -1.
    if (iconv(iconv_t(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
        return std::nullopt;
    std::u16string units((out.size() - outLeft) / 2, u'\0');
    // The low byte comes first: AC 20 becomes 20AC.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(std::uint8_t(out[2 * i]) | (std::uint8_t(out[2 * i + 1]) << 8));
    return units;
}

} // namespace vcl
