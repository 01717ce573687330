#pragma once
// Picture sizes read straight from PNG and JPEG file headers, without decoding the picture.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "host/engine/geometry.h"

namespace host {

struct ImageHeader {
    Size pixelSize;
    std::string format; // "png" or "jpeg"
};

// The header's size, or why it could not be read.
using ImageHeaderResult = std::variant<ImageHeader, std::string>;

// From the first bytes of a file (a PNG needs 24 bytes; a JPEG up to its frame header).
ImageHeaderResult readImageHeader(std::string_view bytes);
ImageHeaderResult readImageHeaderFile(const std::filesystem::path& file);

} // namespace host
