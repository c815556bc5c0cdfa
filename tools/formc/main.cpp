// formc text2bin INPUT OUTPUT | formc bin2text INPUT OUTPUT
// Converts a stored layout between its text form and its binary form stream. Any error ends
// the program with status 1 and one line on stderr naming the file and the place in it.

#include "vcl/Exceptions.h"
#include "vcl/streams/BinaryFormReader.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"
#include "vcl/streams/TextFormWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A file that could not be read or written; the message names it.
class FileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("cannot open " + path + ": " + std::strerror(errno));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError("cannot read " + path + ": " + std::strerror(errno));
    return data;
}

void WriteWholeFile(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    if (!out)
        throw FileError("cannot write " + path + ": " + std::strerror(errno));
}

std::string TextToBinary(const std::string& text) {
    const std::vector<std::uint8_t> stream = vcl::WriteBinaryForm(vcl::ParseTextForm(text));
    return std::string(stream.begin(), stream.end());
}

std::string BinaryToText(const std::string& binary) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(binary.data());
    return vcl::WriteTextForm(vcl::ReadBinaryForm(std::span(bytes, binary.size())));
}

int Convert(std::string_view mode, const std::string& input, const std::string& output) {
    const std::string source = ReadWholeFile(input);
    std::string result;
    try {
        result = mode == "text2bin" ? TextToBinary(source) : BinaryToText(source);
    } catch (const vcl::Exception& error) {
        std::cerr << "formc: " << input << ": " << error.Message() << '\n';
        return 1;
    }
    WriteWholeFile(output, result);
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
