#pragma once

#include <string>

#include "flitpost/render/Image.h"

namespace flitpost::render {

// Writes the image as an 8-bit RGBA PNG, replacing any existing file.
// Throws std::runtime_error naming the path if the file can't be written.
void WritePng(const std::string& path, const Image& image);

}  // namespace flitpost::render
