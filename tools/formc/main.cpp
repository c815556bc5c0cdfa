// formc text2bin INPUT OUTPUT | formc bin2text INPUT OUTPUT
// Converts a stored layout between its text form and its binary form stream. Any error ends
// the program with status 1 and one line on stderr naming the file and the place in it. The
// output is replaced all or nothing, so it may be the input itself.

#include "base/ReplaceFile.h"
#include "common/ReadWholeFile.h"
#include "vcl/streams/BinaryFormReader.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"
#include "vcl/streams/TextFormWriter.h"

#include <cstdint>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string TextToBinary(const std::vector<std::uint8_t>& text) {
    const std::vector<std::uint8_t> stream =
        vcl::WriteBinaryForm(vcl::ParseTextForm(std::string(text.begin(), text.end())));
    return std::string(stream.begin(), stream.end());
}

std::string BinaryToText(const std::vector<std::uint8_t>& binary) {
    return vcl::WriteTextForm(vcl::ReadBinaryForm(std::span(binary)));
}

int Convert(std::string_view mode, const std::string& input, const std::string& output) {
    const std::vector<std::uint8_t> source = tools::ReadWholeFile(input);
    std::string result;
    try {
        result = mode == "text2bin" ? TextToBinary(source) : BinaryToText(source);
    } catch (const std::exception& error) {
        std::cerr << "formc: " << input << ": " << error.what() << '\n';
        return 1;
    }
    base::ReplaceFile(output, result);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc != 4 || (mode != "text2bin" && mode != "bin2text")) {
        std::cerr << "usage: formc text2bin|bin2text INPUT OUTPUT\n";
        return 2;
    }
    try {
        return Convert(mode, argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "formc: " << error.what() << '\n';
        return 1;
    }
}
