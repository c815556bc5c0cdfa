#pragma once

#include "base/IconImage.h"

#include <filesystem>

// Writes the picture as an 8-bit RGBA PNG with straight alpha. Throws std::runtime_error with
// libpng's reason when the file cannot be written.
void WritePng(const std::filesystem::path& path, const base::IconImage& image);
