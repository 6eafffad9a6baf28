// A picture to draw: 32-bit pixels, top row first, each either opaque or fully transparent. Where
// a Bitmap is what a file held, an Image is what is drawn: a picture keyed for its transparent
// colour, or the pixels of a finished translation.
#pragma once

#include "graphics/bitmap.h"

#include <cstddef>
#include <vector>

namespace glyphora::graphics {

// Pixels are 0xAARRGGBB like a Bitmap's, with alpha 0xFF (drawn) or 0 (the background shows).
constexpr Pixel kTransparent = 0;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // width * height, row by row from the top

    Image() = default;
    // width x height of fill.
    Image(int w, int h, Pixel fill)
        : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Pixel at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    Pixel* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const Pixel* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    bool operator==(const Image&) const = default;
};

} // namespace glyphora::graphics
