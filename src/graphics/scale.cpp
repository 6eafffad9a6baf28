#include "graphics/scale.h"

namespace glyphora::graphics {

std::vector<int> stretchTable(int srcLen, int dstLen) {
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
    const std::vector<int> cols = stretchTable(src.width, width);
    Pixel* dst = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        const Pixel* row = src.pixels.data() + std::size_t(stretchSource(y, src.height, height)) *
                                                   std::size_t(src.width);
        for (int x = 0; x < width; ++x)
            *dst++ = row[cols[std::size_t(x)]];
    }
    return out;
}

} // namespace glyphora::graphics
