// The reader's first stages: the headers, their validation and the colour table of a BMP file,
// and where its pixel data lies. Parsing needs only the first bytes of the file and its size,
// so the file loader can settle every verdict that does not depend on pixels before it reads
// any of them.
#pragma once

#include "graphics/bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace glyphora::graphics::bmp {

// The largest picture the reader holds, counted in decoded 32-bit pixels: 256 MiB, a picture of
// 8192 x 8192. A header that asks for more is refused the way the system refuses to create the
// bitmap, before anything is allocated; the same limit holds for a stretched result.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(256) << 20;
constexpr std::uint64_t kMaxDecodedPixels = kMaxDecodedBytes / sizeof(Pixel);

// File header, the largest info header and a full 256-entry table of 4-byte colours: no layout
// needs more of the file's first bytes than this.
constexpr std::size_t kMaxLayoutBytes = 14 + 124 + 256 * 4;

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;

constexpr std::size_t kMaskCount = 3; // red, green, blue; alpha is never read

// Everything the headers say about the pixels, validated.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kCompressionRgb;
    // Entries past paletteSize stay 0, without the opaque bits, which is how a pixel that uses
    // an index outside the colour table is caught after conversion.
    std::array<Pixel, 256> palette{};
    std::uint32_t paletteSize = 0;
    std::uint32_t masks[kMaskCount] = {};
    // Where the stored rows or the RLE stream lie in the file, known to be inside it.
    std::uint64_t pixelStart = 0;
    std::uint64_t pixelBytes = 0;
    std::uint64_t rowSize = 0; // 0 for an RLE stream

    bool isRle() const {
        return compression == kCompressionRle8 || compression == kCompressionRle4;
    }
    // A colour table short of the full 2^bits entries: then any pixel may make the file invalid.
    bool hasShortColourTable() const {
        return bitsPerPixel <= 8 && paletteSize < (1u << bitsPerPixel);
    }
    // The offset of the stored row that shows as row y, counting from the top.
    std::uint64_t rowOffset(int y) const {
        const int stored = topDown ? y : height - 1 - y;
        return std::uint64_t(stored) * rowSize;
    }
};

// Reads the headers in file order, so that a file cut short is reported where it ends, and
// checks each field before anything depends on it. head is the start of a file of fileSize
// bytes: all of it, or at least kMaxLayoutBytes of it.
Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

} // namespace glyphora::graphics::bmp
