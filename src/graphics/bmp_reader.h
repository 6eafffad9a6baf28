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

// What a stretched decode did, added up for whoever passes one in: the work it costs follows
// these, and they follow the bytes a file holds and the size asked for, never the size that a
// header claims.
struct DecodeCost {
    std::uint64_t bytesRead = 0;     // from the file
    std::uint64_t pixelsWritten = 0; // decoded pixels stored, in the result or on the way to it
};

// A whole file held in memory. Zero bytes give the empty picture without error.
Bitmap decodeBmp(std::span<const std::uint8_t> data);

// The same picture stretched to width x height (see scale.h) while decoding: only the source
// rows and columns that the stretch keeps are converted, which is what lets a cell show a
// picture of 2048 x 2048 without holding it. Validation and errors are those of decodeBmp,
// and the transparent colour is still the bottom-left pixel of the picture as stored.
Bitmap decodeBmpStretched(std::span<const std::uint8_t> data, int width, int height,
                          DecodeCost* cost = nullptr);

// Opens path for reading (EFOpenError with the path when that fails) and decodes it. Each call
// reads the file afresh, and never past the end of the pixels that the headers place: a picture
// followed by gigabytes costs what the picture costs. The stretched load of an uncompressed
// picture reads only the headers and the rows that the stretch keeps; a run-length coded
// picture, or one whose colour table is short (so that any pixel may make it invalid), is read
// up to the end of its pixels. Either way the verdict is that of decoding the whole file.
Bitmap loadBmpFile(const std::string& path);
Bitmap loadBmpFileStretched(const std::string& path, int width, int height,
                            DecodeCost* cost = nullptr);

} // namespace glyphora::graphics
