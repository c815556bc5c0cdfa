// Writes the icon MAINICON of the program's embedded resources (its 32 x 32 picture) as a PNG:
//   iconpng OUTPUT.png
#include "PngFile.h"
#include "vcl/resources/IconLoader.h"
#include "vcl/startup/EmbeddedResources.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: iconpng OUTPUT.png\n";
        return 2;
    }
    const auto icon = vcl::LoadIconImage(vcl::EmbeddedResources(), "MAINICON");
    if (!icon) {
        std::cerr << "iconpng: the embedded resources hold no readable icon MAINICON\n";
        return 1;
    }
    try {
        WritePng(argv[1], *icon);
    } catch (const std::exception& e) {
        std::cerr << "iconpng: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
