/*
 * Builds a complete BMP file in memory from rows handed over by a RowSource. A Bitmap takes the
 * same path, wrapped as such a source, so one encoder serves both. It refuses bad sizes and depths
 * first, then allocates the buffer and writes the headers and rows straight to their offsets in
 * it. Rows are requested from the last to the first.
 */
#include "graphics/bmp_writer.h"

#include <algorithm>
#include <stdexcept>

namespace glyphora::graphics {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionRgb = 0;

// Little-endian fields, whatever the machine's byte order.
void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* at, std::uint32_t v) {
    put16(at, std::uint16_t(v));
    put16(at + 2, std::uint16_t(v >> 16));
}

// Keeps only a reference, so the bitmap must outlive this object.
class BitmapRows final : public RowSource {
public:
    explicit BitmapRows(const Bitmap& bitmap) : bitmap_(bitmap) {}
    int width() const override { return bitmap_.width; }
    int height() const override { return bitmap_.height; }
    void row(int y, std::span<Pixel> to) override {
        const auto from = bitmap_.pixels.begin() + std::ptrdiff_t(y) * bitmap_.width;
        std::copy(from, from + bitmap_.width, to.begin());
    }

private:
    const Bitmap& bitmap_;
};

} // namespace

bool isWritableDepth(int bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

std::uint64_t bmpRowSize(int width, int bitsPerPixel) {
    // Rounds the bits up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes, of which 3 are padding. The product is taken in 64 bits because it can
    // pass the range of int.
    return (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
}

std::uint64_t bmpFileSize(int width, int height, int bitsPerPixel) {
    return kFileHeaderSize + kInfoHeaderSize +
           bmpRowSize(width, bitsPerPixel) * std::uint64_t(height);
}

std::vector<std::uint8_t> encodeBmp(RowSource& rows, int bitsPerPixel) {
    const int width = rows.width();
    const int height = rows.height();
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("cannot write an empty bitmap");
    if (!isWritableDepth(bitsPerPixel))
        throw std::invalid_argument("unsupported bits per pixel");
    const std::uint64_t rowSize = bmpRowSize(width, bitsPerPixel);
    const std::uint64_t imageSize = rowSize * std::uint64_t(height);
    const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    // The header holds this size in 32 bits, and the casts below would silently cut a larger one.
    // Checking here also comes before the buffer is allocated.
    if (fileSize > 0xFFFFFFFFu)
        throw std::invalid_argument("bitmap too large for a BMP file");

    // The whole file at once, zeros included: the padding and the fields that are 0 need no
    // writing, and no byte is appended one at a time.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(fileSize));
    std::uint8_t* const file = out.data();
    // File header.
    file[0] = 'B';
    file[1] = 'M';
    put32(file + 2, std::uint32_t(fileSize));
    put32(file + 10, kFileHeaderSize + kInfoHeaderSize); // pixel data offset
    // Info header; the resolutions, colours used and important colours stay 0.
    std::uint8_t* const info = file + kFileHeaderSize;
    put32(info, kInfoHeaderSize);
    put32(info + 4, std::uint32_t(width));
    put32(info + 8, std::uint32_t(height)); // positive: bottom row first
    put16(info + 12, 1);                    // planes
    put16(info + 14, std::uint16_t(bitsPerPixel));
    put32(info + 16, kCompressionRgb);
    put32(info + 20, std::uint32_t(imageSize));

    // Reused for each row, so the source must fill all width pixels; any it left alone would
    // repeat those of the row before.
    std::vector<Pixel> row(static_cast<std::size_t>(width));
    std::uint8_t* to = info + kInfoHeaderSize;
    // The step is the padded row size, not the pixels' bytes, which skips the padding and leaves
    // it 0.
    for (int y = height - 1; y >= 0; --y, to += rowSize) {
        rows.row(y, row);
        switch (bitsPerPixel) {
        case 16:
            for (int x = 0; x < width; ++x) {
                const Pixel p = row[std::size_t(x)];
                // Keeps the top 5 bits of each channel, red highest: 0xFF8040 gives 31, 16 and 8,
                // stored as 0x7E08.
                put16(to + 2 * x, std::uint16_t(((p >> 19 & 0x1F) << 10) | ((p >> 11 & 0x1F) << 5) |
                                                (p >> 3 & 0x1F)));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x) {
                const Pixel p = row[std::size_t(x)];
                to[3 * x] = std::uint8_t(p);
                to[3 * x + 1] = std::uint8_t(p >> 8);
                to[3 * x + 2] = std::uint8_t(p >> 16);
            }
            break;
        // Only 32 bits gets here, since other depths were refused above.
        default:
            for (int x = 0; x < width; ++x)
                put32(to + 4 * x, row[std::size_t(x)] & kRgbMask);
            break;
        }
    }
    return out;
}

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap, int bitsPerPixel) {
    BitmapRows rows(bitmap);
    return encodeBmp(rows, bitsPerPixel);
}

} // namespace glyphora::graphics
