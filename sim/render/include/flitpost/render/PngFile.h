#pragma once

#include <string>
#include <vector>

#include "flitpost/render/Image.h"

namespace flitpost::render {

// Writes the image as an 8-bit RGBA PNG, replacing any existing file.
// Throws std::runtime_error naming the path if the file can't be written.
void WritePng(const std::string& path, const Image& image);

// The same PNG file's bytes, for a caller that writes files its own way. Throws std::runtime_error
// if the image cannot be encoded.
std::vector<unsigned char> EncodePng(const Image& image);

}  // namespace flitpost::render
