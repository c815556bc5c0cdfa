// Writes the icon MAINICON of the program's embedded resources (its 32 x 32 picture) as a PNG,
// at its own size or shrunk to SIZE pixels, which must divide it:
//   iconpng OUTPUT.png [SIZE]
#include "PngFile.h"
#include "ShrinkIcon.h"
#include "vcl/resources/IconLoader.h"
#include "vcl/startup/EmbeddedResources.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string_view>

namespace {

// The requested side length in pixels; the icon's own when none is given, 0 when unreadable.
int RequestedSize(int argc, char** argv, int ownSize) {
    if (argc < 3)
        return ownSize;
    const std::string_view text = argv[2];
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() ? size : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: iconpng OUTPUT.png [SIZE]\n";
        return 2;
    }
    const auto icon = vcl::LoadIconImage(vcl::EmbeddedResources(), "MAINICON");
    if (!icon) {
        std::cerr << "iconpng: the embedded resources hold no readable icon MAINICON\n";
        return 1;
    }
    const int size = RequestedSize(argc, argv, icon->Width);
    if (size <= 0 || icon->Width != icon->Height || icon->Width % size != 0) {
        std::cerr << "iconpng: SIZE must divide the icon's " << icon->Width << " pixels\n";
        return 2;
    }
    try {
        WritePng(argv[1], ShrinkIcon(*icon, icon->Width / size));
    } catch (const std::exception& e) {
        std::cerr << "iconpng: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
