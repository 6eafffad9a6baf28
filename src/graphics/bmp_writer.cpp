#include "graphics/bmp_writer.h"

#include "graphics/byte_writer.h"

#include <stdexcept>

namespace glyphora::graphics {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionRgb = 0;

} // namespace

bool isWritableDepth(int bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

std::uint64_t bmpRowSize(int width, int bitsPerPixel) {
    return (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
}

std::uint64_t bmpFileSize(int width, int height, int bitsPerPixel) {
    return kFileHeaderSize + kInfoHeaderSize +
           bmpRowSize(width, bitsPerPixel) * std::uint64_t(height);
}

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap, int bitsPerPixel) {
    if (bitmap.empty())
        throw std::invalid_argument("cannot write an empty bitmap");
    if (!isWritableDepth(bitsPerPixel))
        throw std::invalid_argument("unsupported bits per pixel");
    const std::uint64_t rowSize = bmpRowSize(bitmap.width, bitsPerPixel);
    const std::uint64_t imageSize = rowSize * std::uint64_t(bitmap.height);
    const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    if (fileSize > 0xFFFFFFFFu)
        throw std::invalid_argument("bitmap too large for a BMP file");

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(fileSize));
    ByteWriter w(out);
    // File header.
    w.u8('B');
    w.u8('M');
    w.u32(std::uint32_t(fileSize));           // file size
    w.u16(0);                                 // reserved 1
    w.u16(0);                                 // reserved 2
    w.u32(kFileHeaderSize + kInfoHeaderSize); // pixel data offset
    // Info header.
    w.u32(kInfoHeaderSize);             // header size
    w.i32(bitmap.width);                // width
    w.i32(bitmap.height);               // height, positive: bottom row first
    w.u16(1);                           // planes
    w.u16(std::uint16_t(bitsPerPixel)); // bits per pixel
    w.u32(kCompressionRgb);             // compression
    w.u32(std::uint32_t(imageSize));    // image size
    w.i32(0);                           // horizontal resolution
    w.i32(0);                           // vertical resolution
    w.u32(0);                           // colours used
    w.u32(0);                           // important colours

    const std::size_t padding =
        std::size_t(rowSize) - std::size_t(bitmap.width) * std::size_t(bitsPerPixel / 8);
    for (int y = bitmap.height - 1; y >= 0; --y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Pixel p = bitmap.at(x, y);
            const std::uint8_t r = std::uint8_t(p >> 16), g = std::uint8_t(p >> 8),
                               b = std::uint8_t(p);
            switch (bitsPerPixel) {
            case 16:
                w.u16(std::uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
                break;
            case 24:
                w.u8(b);
                w.u8(g);
                w.u8(r);
                break;
            default:
                w.u8(b);
                w.u8(g);
                w.u8(r);
                w.u8(0);
                break;
            }
        }
        w.zeros(padding);
    }
    return out;
}

} // namespace glyphora::graphics
