#include "render/translation.h"

#include "graphics/bmp_reader.h"
#include "graphics/picture_folder.h"
#include "graphics/scale.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace glyphora::render {

PictureLookup::PictureLookup(std::string folder)
    : folder_(std::move(folder)), sequences_(graphics::SequencePictures::list(folder_)) {}

std::string PictureLookup::blankPath() const {
    return folder_ + std::string(graphics::kBlankPictureName);
}

const std::string& PictureLookup::characterPath(char32_t c) {
    auto found = characters_.find(c);
    if (found == characters_.end())
        found =
            characters_.emplace(c, graphics::findLetterPicture(folder_, c).value_or(blankPath()))
                .first;
    return found->second;
}

const std::string* PictureLookup::sequencePath(std::u32string_view characters) {
    auto known = sequencePaths_.find(std::u32string(characters));
    if (known == sequencePaths_.end()) {
        auto found = sequences_.find(characters);
        if (!found)
            return nullptr;
        known = sequencePaths_.emplace(characters, std::move(*found)).first;
    }
    return &known->second;
}

std::vector<const std::string*> PictureLookup::cellPaths(std::u32string_view text) {
    std::vector<const std::string*> paths;
    for (std::size_t at = 0; at < text.size();) {
        const std::string* sequence = nullptr;
        std::size_t length = std::min(sequences_.longest(), text.size() - at);
        for (; length >= graphics::kMinSequenceLength; --length)
            if ((sequence = sequencePath(text.substr(at, length))))
                break;
        if (sequence) {
            paths.push_back(sequence);
            at += length;
        } else {
            paths.push_back(&characterPath(text[at]));
            ++at;
        }
    }
    return paths;
}

std::array<std::string, kCellCount> PictureLookup::windowCellPaths(std::u32string_view text) {
    const std::vector<const std::string*> paths =
        cellPaths(text.substr(0, std::size_t(kCellCount)));
    std::array<std::string, kCellCount> cells;
    for (std::size_t k = 0; k < cells.size(); ++k)
        cells[k] = k < paths.size() ? *paths[k] : blankPath();
    return cells;
}

std::array<std::string, kCellCount> cellPicturePaths(const std::string& folder,
                                                     std::u32string_view text) {
    return PictureLookup(folder).windowCellPaths(text);
}

graphics::Image loadCellPicture(const std::string& path, int width, int height) {
    return graphics::keyTransparent(graphics::loadBmpFileStretched(path, width, height));
}

graphics::Image composePictures(std::span<const PlacedPicture> pictures, int width, int height,
                                graphics::Pixel background) {
    graphics::Image area(width, height, background);
    for (const PlacedPicture& placed : pictures) {
        const graphics::Image& cell = *placed.image;
        const int x0 = std::max(0, -placed.left);
        const int y0 = std::max(0, -placed.top);
        const int x1 = std::min(cell.width, area.width - placed.left);
        const int y1 = std::min(cell.height, area.height - placed.top);
        for (int y = y0; y < y1; ++y) {
            const graphics::Pixel* from = cell.row(y);
            graphics::Pixel* to = area.row(placed.top + y) + placed.left;
            for (int x = x0; x < x1; ++x)
                if (from[x] != graphics::kTransparent)
                    to[x] = from[x];
        }
    }
    return area;
}

std::array<PlacedPicture, kCellCount> windowPlacements(const CellPictures& cells, int scale) {
    std::array<PlacedPicture, kCellCount> placed{};
    for (int k = 1; k <= kCellCount; ++k)
        placed[std::size_t(k - 1)] = {&cells[std::size_t(k - 1)], cellLeft(k) * scale,
                                      cellTop(k) * scale};
    return placed;
}

graphics::Image composeArea(const CellPictures& cells, graphics::Pixel background, int scale) {
    return composePictures(windowPlacements(cells, scale), kAreaWidth * scale, kAreaHeight * scale,
                           background | graphics::kOpaque);
}

graphics::Image savedImage(const graphics::Image& area, int scale) {
    // The capture's source lies 4 pixels inside the outer edges, 2 inside the inner area.
    const int inset = (4 - kAreaBorder) * scale;
    const int outerWidth = area.width + 2 * kAreaBorder * scale;
    const int outerHeight = area.height + 2 * kAreaBorder * scale;
    return graphics::stretchPart(area, inset, inset, area.width - 2 * inset,
                                 area.height - 2 * inset, outerWidth, outerHeight - 4 * scale);
}

graphics::Bitmap opaqueBitmap(graphics::Image image) {
    graphics::Bitmap out;
    out.width = image.width;
    out.height = image.height;
    out.pixels = std::move(image.pixels);
    for (graphics::Pixel& p : out.pixels)
        p |= graphics::kOpaque;
    return out;
}

graphics::Bitmap savedPicture(const graphics::Image& area, int scale) {
    return opaqueBitmap(savedImage(area, scale));
}

} // namespace glyphora::render
