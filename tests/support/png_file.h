// A PNG file read back to its pixels, to check what the programs write: through libpng, or on
// Windows through the system's own decoder (the Windows Imaging Component).
#pragma once

#include "graphics/image.h"

#include <string>

namespace glyphora::test {

// The pixels as 0xAARRGGBB, top row first. Throws std::runtime_error when the file does not
// read as a PNG.
graphics::Image readPngFile(const std::string& path);

} // namespace glyphora::test
