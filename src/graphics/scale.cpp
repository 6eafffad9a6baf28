/*
 * Stretches pictures by picking source pixels, and turns bitmaps into images with alpha. Both
 * stretch functions and stretchPart end in stretchPixels, which checks nothing, so they rule out
 * empty sizes first. keyTransparent and opaque share imageOf and differ only in what they do to a
 * pixel.
 */
#include "graphics/scale.h"

#include <algorithm>
#include <stdexcept>

namespace glyphora::graphics {
namespace {

// Source rows [top, top + srcHeight) and columns [left, left + srcWidth) of a picture whose rows
// are stride pixels apart, stretched onto dst.
void stretchPixels(const Pixel* src, std::size_t stride, int srcWidth, int srcHeight, Pixel* dst,
                   int dstWidth, int dstHeight) {
    // The choice of columns is the same in every row, so it is worked out once: 4 onto 6 gives 0,
    // 0, 1, 2, 2, 3.
    const std::vector<int> columns = stretchTable(srcWidth, dstWidth);
    for (int y = 0; y < dstHeight; ++y) {
        const Pixel* row = src + std::size_t(stretchSource(y, srcHeight, dstHeight)) * stride;
        for (int x = 0; x < dstWidth; ++x)
            *dst++ = row[columns[std::size_t(x)]];
    }
}

} // namespace

std::vector<int> stretchTable(int srcLen, int dstLen) {
    // A negative length would turn into a huge size when converted, so it gives an empty table.
    std::vector<int> table(std::size_t(dstLen > 0 ? dstLen : 0));
    for (int i = 0; i < dstLen; ++i)
        table[std::size_t(i)] = stretchSource(i, srcLen, dstLen);
    return table;
}

Bitmap stretch(const Bitmap& src, int width, int height) {
    if (src.empty() || width <= 0 || height <= 0)
        return Bitmap{0, 0, {}, src.transparentColor, src.bitsPerPixel};
    Bitmap out{width, height, {}, src.transparentColor, src.bitsPerPixel};
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    stretchPixels(src.pixels.data(), std::size_t(src.width), src.width, src.height,
                  out.pixels.data(), width, height);
    return out;
}

Image stretch(const Image& src, int width, int height) {
    if (src.empty())
        return {};
    return stretchPart(src, 0, 0, src.width, src.height, width, height);
}

Image stretchPart(const Image& src, int left, int top, int width, int height, int dstWidth,
                  int dstHeight) {
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > src.width ||
        top + height > src.height)
        throw std::out_of_range("stretch source outside the picture");
    // This comes after the range check, so a part outside the picture throws even when nothing
    // would be drawn.
    if (width == 0 || height == 0 || dstWidth <= 0 || dstHeight <= 0)
        return {};
    Image out(dstWidth, dstHeight, kTransparent);
    // The stride is the full width of src, not that of the part, so that each step down stays in
    // the same column.
    stretchPixels(src.row(top) + left, std::size_t(src.width), width, height, out.pixels.data(),
                  dstWidth, dstHeight);
    return out;
}

// The bitmap's pixels, each passed through drawn.
template <class Drawn> Image imageOf(const Bitmap& bitmap, Drawn drawn) {
    Image out;
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.pixels.resize(bitmap.pixels.size());
    std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), out.pixels.begin(), drawn);
    return out;
}

Image keyTransparent(const Bitmap& bitmap) {
    // The key test sees the pixel as stored, before the alpha bits are set.
    return imageOf(bitmap, [&bitmap](Pixel p) {
        return bitmap.isTransparent(p) ? kTransparent : p | kOpaque;
    });
}

Image opaque(const Bitmap& bitmap) {
    return imageOf(bitmap, [](Pixel p) { return p | kOpaque; });
}

} // namespace glyphora::graphics
