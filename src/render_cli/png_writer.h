// PNG files, 8 bits a channel: RGB for an opaque picture, RGBA when some pixel is transparent
// (alpha 0 there). Through libpng (posix/), or the system's own encoder on Windows (win32/).
#pragma once

#include "graphics/image.h"

#include <cstdint>
#include <vector>

namespace glyphora::render_cli {

// The file's bytes. Throws std::invalid_argument for an empty image, and EOutOfResources with
// the encoder's text when the encoder fails.
std::vector<std::uint8_t> encodePng(const graphics::Image& image);

} // namespace glyphora::render_cli
