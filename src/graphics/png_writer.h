// PNG files, 8 bits a channel: RGB for an opaque picture, RGBA when some pixel is transparent
// (alpha 0 there). Through libpng (posix/), or the system's own encoder on Windows (win32/).
#pragma once

#include "core/unicode.h"
#include "graphics/image.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphora::graphics {

// Whether a file's name asks for PNG: it ends in ".png", in any letter case. Any other name is
// saved as BMP, whatever its extension.
constexpr bool namesPngFile(std::string_view path) {
    constexpr std::string_view kExtension = ".png";
    return path.size() >= kExtension.size() &&
           unicode::asciiEqualIgnoringCase(path.substr(path.size() - kExtension.size()),
                                           kExtension);
}

// The file's bytes. Throws std::invalid_argument for an empty image, and EOutOfResources with
// the encoder's text when the encoder fails.
std::vector<std::uint8_t> encodePng(const Image& image);

} // namespace glyphora::graphics
