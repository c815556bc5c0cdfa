/*
 * Checks that a picture's dimensions agree with its pixel count, flattens the packed pixels into
 * bytes and hands them to libpng's simplified API, whose failure becomes an exception.
 */
#include "PngFile.h"

#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The picture's 0xAARRGGBB pixels as R, G, B, A bytes, whatever the machine's byte order.
std::vector<std::uint8_t> RgbaBytes(const base::IconImage& image) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.Pixels.size() * 4);
    for (std::uint32_t pixel : image.Pixels) {
        // The alpha byte sits on top but goes last: 0x80FF0010 becomes FF 00 10 80.
        for (int shift : {16, 8, 0, 24})
            bytes.push_back(std::uint8_t(pixel >> shift));
    }
    return bytes;
}

} // namespace

void WritePng(const std::filesystem::path& path, const base::IconImage& image) {
    // libpng gets no buffer length, so a mismatch here would let it read past the end.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != std::size_t(image.Width) * std::size_t(image.Height))
        throw std::runtime_error("the picture's size does not match its pixels");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.Width);
    png.height = png_uint_32(image.Height);
    png.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> bytes = RgbaBytes(image);
    // A row stride of 0 means tightly packed rows.
    if (png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    }
}
