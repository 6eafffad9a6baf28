// Nearest-neighbour stretching: whole rows and columns are repeated or dropped, never blended,
// so a picture comes out with the same pixels on every machine. Every stretch of the program
// goes through stretchTable.
#pragma once

#include "graphics/bitmap.h"
#include "graphics/image.h"

#include <cstdint>
#include <vector>

namespace glyphora::graphics {

// The source index that destination index dst of dstLen takes from a line of srcLen.
// Enlarging repeats some source pixels (603 onto 611 doubles 8 of them); shrinking drops
// evenly spread ones (110 onto 55 keeps every other one).
inline int stretchSource(int dst, int srcLen, int dstLen) {
    return int(std::int64_t(dst) * srcLen / dstLen);
}

// stretchSource for every destination index, computed once per stretch.
std::vector<int> stretchTable(int srcLen, int dstLen);

// The whole of src stretched to width x height; the transparent colour and bit depth carry over.
// An empty src stays empty.
Bitmap stretch(const Bitmap& src, int width, int height);
Image stretch(const Image& src, int width, int height);

// The part of src with its top-left corner at (left, top) and of width x height, stretched to
// dstWidth x dstHeight. The part must lie inside src.
Image stretchPart(const Image& src, int left, int top, int width, int height, int dstWidth,
                  int dstHeight);

// The picture as it is drawn: every pixel of its transparent colour made transparent, every
// other one opaque.
Image keyTransparent(const Bitmap& bitmap);

// The picture drawn without transparency: every pixel opaque.
Image opaque(const Bitmap& bitmap);

} // namespace glyphora::graphics
