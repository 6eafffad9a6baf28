// Our BMP reader. It reads the OS/2 core header and the Windows info headers of 40 bytes and
// more; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, bit fields and RLE4/RLE8; rows
// bottom-up or top-down. Every field is validated before use, so no input can make it read or
// write out of bounds or allocate without limit. Failures throw the program's exceptions:
//   EReadError       the data ends inside the headers, masks, colour table or pixels
//   EInvalidGraphic  not a bitmap, or a header or pixel stream that no bitmap can have
//   EOSError (8)     a bitmap larger than the program is willing to hold
#pragma once

#include "graphics/bitmap.h"

#include <cstdint>
#include <span>
#include <string>

namespace glyphora::graphics {

// A whole file held in memory. Zero bytes give the empty picture without error.
Bitmap decodeBmp(std::span<const std::uint8_t> data);

// The same picture stretched to width x height (see scale.h) while decoding: only the source
// rows and columns that the stretch keeps are converted, which is what lets a cell show a
// picture of 2048 x 2048 without holding it. Validation and errors are those of decodeBmp,
// and the transparent colour is still the bottom-left pixel of the picture as stored.
Bitmap decodeBmpStretched(std::span<const std::uint8_t> data, int width, int height);

// Opens path for reading (EFOpenError with the path when that fails) and decodes it.
Bitmap loadBmpFile(const std::string& path);
Bitmap loadBmpFileStretched(const std::string& path, int width, int height);

} // namespace glyphora::graphics
