/*
 * Passes pictures between whole and row-by-row form; wholeImage fills its result in place, top row
 * first, with no buffer between.
 */
#include "graphics/rows.h"

#include <algorithm>

namespace glyphora::graphics {

void ImageRows::row(int y, std::span<Pixel> to) {
    const Pixel* from = image_.row(y);
    // The span must hold at least width() pixels, since nothing here checks it.
    std::copy(from, from + image_.width, to.begin());
}

Image wholeImage(RowSource& rows) {
    Image out;
    out.width = rows.width();
    out.height = rows.height();
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        rows.row(y, {out.row(y), std::size_t(out.width)});
    return out;
}

} // namespace glyphora::graphics
