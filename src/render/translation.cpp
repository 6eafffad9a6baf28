#include "render/translation.h"

#include "graphics/bmp_reader.h"
#include "graphics/picture_folder.h"
#include "graphics/scale.h"

#include <algorithm>
#include <stdexcept>

namespace glyphora::render {

std::string cellPicturePath(const std::string& folder, std::u32string_view text, int k) {
    if (k < 1 || k > kCellCount)
        throw std::out_of_range("cell number out of range");
    if (std::size_t(k) <= text.size())
        if (auto letter = graphics::findLetterPicture(folder, text[std::size_t(k) - 1]))
            return *letter;
    return folder + std::string(graphics::kBlankPictureName);
}

graphics::Image loadCellPicture(const std::string& path, int width, int height) {
    return graphics::keyTransparent(graphics::loadBmpFileStretched(path, width, height));
}

graphics::Image composeArea(const CellPictures& cells, graphics::Pixel background, int scale) {
    graphics::Image area(kAreaWidth * scale, kAreaHeight * scale, background | graphics::kOpaque);
    for (int k = 1; k <= kCellCount; ++k) {
        const graphics::Image& cell = cells[std::size_t(k - 1)];
        const int left = cellLeft(k) * scale;
        const int top = cellTop(k) * scale;
        // A picture is drawn at its own size from the cell's corner, cut at the area's edge.
        const int width = std::min(cell.width, area.width - left);
        const int height = std::min(cell.height, area.height - top);
        for (int y = 0; y < height; ++y) {
            const graphics::Pixel* from = cell.row(y);
            graphics::Pixel* to = area.row(top + y) + left;
            for (int x = 0; x < width; ++x)
                if (from[x] != graphics::kTransparent)
                    to[x] = from[x];
        }
    }
    return area;
}

graphics::Bitmap savedPicture(const graphics::Image& area, int scale) {
    // The capture's source lies 4 pixels inside the outer edges, 2 inside the inner area.
    const int inset = (4 - kAreaBorder) * scale;
    const int outerWidth = area.width + 2 * kAreaBorder * scale;
    const int outerHeight = area.height + 2 * kAreaBorder * scale;
    const graphics::Image stretched =
        graphics::stretchPart(area, inset, inset, area.width - 2 * inset, area.height - 2 * inset,
                              outerWidth, outerHeight - 4 * scale);
    graphics::Bitmap out;
    out.width = stretched.width;
    out.height = stretched.height;
    out.pixels = stretched.pixels;
    for (graphics::Pixel& p : out.pixels)
        p |= graphics::kOpaque;
    return out;
}

} // namespace glyphora::render
