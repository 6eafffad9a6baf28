// Our BMP writer: a 14-byte file header, the 40-byte info header and uncompressed rows, bottom
// row first, each padded to a multiple of 4 bytes. It writes 16 bits per pixel (5-5-5), 24 or
// 32; what it writes, the reader reads back to the same pixels (at 16 bits, to the nearest
// 5-bit level).
#pragma once

#include "graphics/bitmap.h"
#include "graphics/rows.h"

#include <cstdint>
#include <vector>

namespace glyphora::graphics {

// Bits per pixel the writer accepts.
bool isWritableDepth(int bitsPerPixel);

// The file's bytes. Throws std::invalid_argument for an empty bitmap or another depth. Alpha is
// not written: every pixel is taken as opaque.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap, int bitsPerPixel);
// The same for a picture handed over row by row, each row asked once, from the bottom up.
std::vector<std::uint8_t> encodeBmp(RowSource& rows, int bitsPerPixel);

// Bytes of one padded row, and of the whole file, for a bitmap of that size and depth.
std::uint64_t bmpRowSize(int width, int bitsPerPixel);
std::uint64_t bmpFileSize(int width, int height, int bitsPerPixel);

} // namespace glyphora::graphics
