// A decoded picture as the program keeps it: 32-bit pixels, top row first, and the colour that
// the picture treats as transparent.
#pragma once

#include <cstdint>
#include <vector>

namespace glyphora::graphics {

// Pixels are 0xFFRRGGBB: red in bits 16-23, green in 8-15, blue in 0-7, the top byte always
// 0xFF. Alpha in a file is ignored, so every pixel is opaque.
using Pixel = std::uint32_t;

constexpr Pixel kOpaque = 0xFF000000u;
constexpr Pixel kRgbMask = 0x00FFFFFFu;

constexpr Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return kOpaque | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // width * height, row by row from the top
    // The colour whose pixels are not drawn, compared on red, green and blue alone: the
    // bottom-left pixel of the picture as stored, or white for a picture of 1 bit per pixel.
    Pixel transparentColor = 0;
    // Bits per pixel of the file the picture came from; 0 for the empty picture.
    int bitsPerPixel = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    Pixel at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    bool isTransparent(Pixel p) const { return ((p ^ transparentColor) & kRgbMask) == 0; }
};

} // namespace glyphora::graphics
