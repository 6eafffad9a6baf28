/*
 * Turns a text into the picture files of its cells, and placed pictures into pixels. PictureLookup
 * picks the paths; loaded images become PlacedPicture entries, which ComposedRows merges over a
 * background one row at a time. composeArea and savedImage work on whole images, while SavedRows
 * pulls rows from another source and holds one of them at a time. Placements, row sources and the
 * paths from cellPaths refer to storage owned elsewhere, so the owner must outlive their use.
 */
#include "render/translation.h"

#include "graphics/bmp_reader.h"
#include "graphics/picture_folder.h"
#include "graphics/scale.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace glyphora::render {

// folder_ is declared before sequences_ and so is filled first. The listing reads folder_ because
// the parameter has been moved from by then.
PictureLookup::PictureLookup(std::string folder)
    : folder_(std::move(folder)), sequences_(graphics::SequencePictures::list(folder_)) {}

std::string PictureLookup::blankPath() const {
    return folder_ + std::string(graphics::kBlankPictureName);
}

// The blank path is stored too, so a character without a picture is searched for only once.
// Growing an unordered_map leaves its elements where they are, which keeps earlier references
// valid.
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

std::vector<const std::string*> PictureLookup::cellPaths(std::u32string_view text,
                                                         std::u32string* cellText) {
    std::vector<const std::string*> paths;
    if (cellText)
        cellText->clear();
    for (std::size_t at = 0; at < text.size();) {
        if (cellText)
            cellText->push_back(text[at]);
        const std::string* sequence = nullptr;
        std::size_t length = std::min(sequences_.longest(), text.size() - at);
        // Longest first, so that a shorter sequence can't win over a longer one that starts with
        // the same characters. When none matches, sequence is null and length goes unused.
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

// The text is cut before sequences are matched, so one that runs past character 40 isn't matched
// whole. If 40 characters hold one sequence of three, they fill 38 cells and the last 2 are blank.
// The strings are copies, as cellPicturePaths needs: its lookup is gone when it returns.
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

// Only the numbers are sorted; the pictures stay in drawing order. pictures_ is a view, so the
// placements and their images must stay alive and unchanged while rows are made.
ComposedRows::ComposedRows(std::span<const PlacedPicture> pictures, int width, int height,
                           graphics::Pixel background)
    : pictures_(pictures), width_(width), height_(height), background_(background),
      byTop_(pictures.size()) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        byTop_[i] = i;
        tallest_ = std::max(tallest_, pictures[i].image->height);
    }
    std::stable_sort(byTop_.begin(), byTop_.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a].top < pictures[b].top;
    });
}

void ComposedRows::row(int y, std::span<graphics::Pixel> to) {
    std::fill(to.begin(), to.begin() + width_, background_);
    // The pictures whose top lies in (y - tallest, y], drawn in their own order.
    const auto first = std::partition_point(byTop_.begin(), byTop_.end(), [&](std::size_t i) {
        // With a tallest picture of 55, one whose top is 45 or less ends by row 99 and can't reach
        // row 100. The search relies on byTop_ being sorted.
        return pictures_[i].top <= y - tallest_;
    });
    crossing_.clear();
    for (auto it = first; it != byTop_.end() && pictures_[*it].top <= y; ++it)
        if (y - pictures_[*it].top < pictures_[*it].image->height)
            crossing_.push_back(*it);
    // Back from top order to drawing order; otherwise an overlap would go to the picture that
    // starts further down.
    std::sort(crossing_.begin(), crossing_.end());
    for (const std::size_t i : crossing_) {
        const PlacedPicture& placed = pictures_[i];
        const graphics::Image& picture = *placed.image;
        // The picture columns that land inside the row: with left at -5 drawing starts at column
        // 5, and with left at 600 in a width of 607 it stops before column 7.
        const int x0 = std::max(0, -placed.left);
        const int x1 = std::min(picture.width, width_ - placed.left);
        const graphics::Pixel* from = picture.row(y - placed.top);
        graphics::Pixel* at = to.data() + placed.left;
        for (int x = x0; x < x1; ++x)
            if (from[x] != graphics::kTransparent)
                at[x] = from[x];
    }
}

graphics::Image composePictures(std::span<const PlacedPicture> pictures, int width, int height,
                                graphics::Pixel background) {
    ComposedRows rows(pictures, width, height, background);
    return graphics::wholeImage(rows);
}

std::array<PlacedPicture, kCellCount>
windowPlacements(const std::array<const graphics::Image*, kCellCount>& cells, int scale) {
    std::array<PlacedPicture, kCellCount> placed{};
    // cellLeft and cellTop count from 1, the arrays from 0: k = 12 is index 11, at (65, 63), or
    // (130, 126) at a scale of 2.
    for (int k = 1; k <= kCellCount; ++k)
        placed[std::size_t(k - 1)] = {cells[std::size_t(k - 1)], cellLeft(k) * scale,
                                      cellTop(k) * scale};
    return placed;
}

std::array<PlacedPicture, kCellCount> windowPlacements(const CellPictures& cells, int scale) {
    std::array<const graphics::Image*, kCellCount> pictures{};
    for (std::size_t k = 0; k < cells.size(); ++k)
        pictures[k] = &cells[k];
    return windowPlacements(pictures, scale);
}

graphics::Image composeArea(const CellPictures& cells, graphics::Pixel background, int scale) {
    return composePictures(windowPlacements(cells, scale), kAreaWidth * scale, kAreaHeight * scale,
                           background | graphics::kOpaque);
}

// At the designed size and a scale of 1, the 607 x 245 area gives the 603 x 241 part at (2, 2), to
// be stretched onto 611 x 245.
SavedPart savedPart(int areaWidth, int areaHeight, int scale) {
    // The capture's source lies 4 pixels inside the outer edges, 2 inside the inner area.
    const int inset = (4 - kAreaBorder) * scale;
    const int outerWidth = areaWidth + 2 * kAreaBorder * scale;
    const int outerHeight = areaHeight + 2 * kAreaBorder * scale;
    return {inset,
            inset,
            areaWidth - 2 * inset,
            areaHeight - 2 * inset,
            outerWidth,
            outerHeight - 4 * scale};
}

graphics::Image savedImage(const graphics::Image& area, int scale) {
    const SavedPart part = savedPart(area.width, area.height, scale);
    return graphics::stretchPart(area, part.left, part.top, part.width, part.height,
                                 part.savedWidth, part.savedHeight);
}

SavedRows::SavedRows(graphics::RowSource& area, int scale)
    : area_(area), part_(savedPart(area.width(), area.height(), scale)),
      columns_(graphics::stretchTable(part_.width, part_.savedWidth)),
      areaRow_(std::size_t(std::max(area.width(), 0))) {
    if (part_.width <= 0 || part_.height <= 0)
        throw std::out_of_range("area too small for a saved picture");
}

void SavedRows::row(int y, std::span<graphics::Pixel> to) {
    const int areaY = part_.top + graphics::stretchSource(y, part_.height, part_.savedHeight);
    // The saved picture is higher than the part it comes from, so neighbouring saved rows can
    // share an area row, which is then composed once. The initial -1 matches no row, so the first
    // call composes.
    if (areaY != areaRowY_) {
        area_.row(areaY, areaRow_);
        areaRowY_ = areaY;
    }
    const graphics::Pixel* from = areaRow_.data() + part_.left;
    for (std::size_t x = 0; x < columns_.size(); ++x)
        to[x] = from[columns_[x]];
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
