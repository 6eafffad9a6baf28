/*
 * Places the pictures of a text in lines and works out the size of the whole image at a given
 * scale, or gives nothing when that size passes a pixel limit. layoutFit chooses between equal
 * cells on a grid and pictures packed by the width they really draw. Geometry supplies columns and
 * rows to the first way and just the rows to the second. Both settle the full size before placing
 * a picture, since right-to-left lines are measured back from the far edge.
 */
#include "render/fit_layout.h"

#include <algorithm>
#include <unordered_map>

namespace glyphora::render {
namespace {

// The window's steps, repeated: after its tenth column the next block of ten starts 61 pixels
// on, after its fourth row the next block of four 60 pixels lower, the longer of each kind of
// step. Saved fit pictures have always been spaced so.
constexpr std::int64_t kColumnBlock = kColumnX[kColumnCount - 1] - kColumnX[0] + 61;
constexpr std::int64_t kRowBlock = kRowY[kRowCount - 1] - kRowY[0] + 60;

// Column 23, with ten to a block, is place 3 of block 2: two whole blocks plus the window's offset
// for its fourth column. Taking off the first column's offset puts column 0 at 0.
std::int64_t windowColumnLeft(std::int64_t column) {
    return (column / kColumnCount) * kColumnBlock + kColumnX[std::size_t(column % kColumnCount)] -
           kColumnX[0];
}

std::int64_t windowRowTop(std::int64_t row) {
    return (row / kRowCount) * kRowBlock + kRowY[std::size_t(row % kRowCount)] - kRowY[0];
}

// The drawn columns of a picture: the first and how many; a picture with none drawn keeps the
// whole cell.
struct Drawn {
    int left = 0;
    int width = 0;
};

// Each row is searched only outside the span found so far, so later rows can widen it but never
// narrow it. Drawn pixels at 3 and 6 give left 3 and width 4.
Drawn drawnColumns(const graphics::Image& image) {
    int first = image.width;
    int last = -1;
    for (int y = 0; y < image.height; ++y) {
        const graphics::Pixel* row = image.row(y);
        for (int x = 0; x < first; ++x)
            if (row[x] != graphics::kTransparent) {
                first = x;
                break;
            }
        for (int x = image.width - 1; x > last; --x)
            if (row[x] != graphics::kTransparent) {
                last = x;
                break;
            }
    }
    if (last < first)
        return {};
    return {first, last - first + 1};
}

// The left edge of cell column c and the top of row r at scale 1.
class Geometry {
public:
    explicit Geometry(const FitSpacing& spacing) : gap_(spacing.gap) {}

    std::int64_t columnLeft(std::int64_t c) const {
        return gap_ ? c * (kCellSize + *gap_) : windowColumnLeft(c);
    }
    std::int64_t rowTop(std::int64_t r) const {
        return gap_ ? r * (kCellSize + *gap_) : windowRowTop(r);
    }

private:
    // Empty means the window's uneven steps; a gap of 0 counts as set and makes the cells touch.
    std::optional<int> gap_;
};

// Divides instead of multiplying, so a huge size cannot overflow. With a limit of 100 and a height
// of 30, a width of 3 passes and 4 does not.
bool fits(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    return width <= maxPixels / std::max<std::int64_t>(height, 1);
}

std::optional<FitLayout> layoutCells(std::span<const graphics::Image* const> pictures,
                                     const FitSpacing& spacing, int scale, std::int64_t maxPixels) {
    const Geometry g(spacing);
    const std::int64_t count = std::int64_t(pictures.size());
    const std::int64_t inLine = spacing.columns;
    // Rounds up: 23 pictures at 10 a line make 3 lines. This needs at least one picture and a line
    // length of at least 1.
    const std::int64_t lines = (count - 1) / inLine + 1;
    const std::int64_t firstLine = std::min(count, inLine);
    const bool vertical = spacing.direction == Direction::TopToBottom;
    const std::int64_t columns = vertical ? lines : firstLine;
    const std::int64_t rows = vertical ? firstLine : lines;
    const std::int64_t width = (g.columnLeft(columns - 1) + kCellSize) * scale;
    const std::int64_t height = (g.rowTop(rows - 1) + kCellSize) * scale;
    // Tested before the casts to int below, which hold as long as maxPixels itself fits an int.
    if (!fits(width, height, maxPixels))
        return std::nullopt;

    FitLayout layout{{}, int(width), int(height)};
    layout.placed.reserve(pictures.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t line = i / inLine;
        const std::int64_t place = i % inLine;
        std::int64_t column = vertical ? line : place;
        const std::int64_t row = vertical ? place : line;
        std::int64_t left = g.columnLeft(column);
        // Mirrored within the full width, so a short last line also begins at the right edge: with
        // 3 columns, column 0 takes the place of column 2.
        if (spacing.direction == Direction::RightToLeft)
            left = g.columnLeft(columns - 1) - left;
        layout.placed.push_back(
            {pictures[std::size_t(i)], int(left * scale), int(g.rowTop(row) * scale)});
    }
    return layout;
}

std::optional<FitLayout> layoutProportional(std::span<const graphics::Image* const> pictures,
                                            std::u32string_view text, const FitSpacing& spacing,
                                            int scale, std::int64_t maxPixels) {
    const Geometry g(spacing);
    const int cell = kCellSize * scale;
    // Gap and cell grow with the scale, but the drawn widths are used as measured, so the pictures
    // must come already scaled.
    const std::int64_t gap = std::int64_t(spacing.gap.value_or(kDefaultProportionalGap)) * scale;
    // Measured once for each picture file, however often the text uses it.
    std::unordered_map<const graphics::Image*, Drawn> measured;
    std::vector<Drawn> drawn(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto found = measured.find(pictures[i]);
        if (found == measured.end())
            found = measured.emplace(pictures[i], drawnColumns(*pictures[i])).first;
        drawn[i] = found->second;
        // The text runs in step with the pictures, one character for each. A space keeps a full
        // cell even if its picture draws something.
        if (text[i] == U' ' || drawn[i].width == 0)
            drawn[i] = {0, cell};
    }

    const std::int64_t count = std::int64_t(pictures.size());
    const std::int64_t inLine = spacing.columns;
    const std::int64_t lines = (count - 1) / inLine + 1;
    const bool vertical = spacing.direction == Direction::TopToBottom;
    // The extent of each line across its direction: a row's width, or a column's widest picture.
    std::vector<std::int64_t> extent(std::size_t(lines), 0);
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t& e = extent[std::size_t(i / inLine)];
        const std::int64_t w = drawn[std::size_t(i)].width;
        // Gaps stand only between pictures: widths 20 and 30 with a gap of 2 make a row of 52.
        e = vertical ? std::max(e, w) : e + w + (i % inLine > 0 ? gap : 0);
    }
    std::int64_t width = 0;
    if (vertical) {
        for (const std::int64_t e : extent)
            width += e;
        width += (lines - 1) * gap;
    } else {
        width = *std::max_element(extent.begin(), extent.end());
    }
    const std::int64_t rows = vertical ? std::min(count, inLine) : lines;
    const std::int64_t height = (g.rowTop(rows - 1) + kCellSize) * scale;
    if (!fits(width, height, maxPixels))
        return std::nullopt;

    FitLayout layout{{}, int(width), int(height)};
    layout.placed.reserve(pictures.size());
    std::int64_t at = 0; // where the next picture goes along its line
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t line = i / inLine;
        const std::int64_t place = i % inLine;
        const Drawn& d = drawn[std::size_t(i)];
        std::int64_t left = 0;
        std::int64_t top = 0;
        if (vertical) {
            if (place == 0 && line > 0)
                at += extent[std::size_t(line - 1)] + gap;
            // Centred in its column, with an odd pixel left over on the right: 25 in 40 leaves 7
            // and 8.
            left = at + (extent[std::size_t(line)] - d.width) / 2;
            top = g.rowTop(place) * scale;
        } else {
            if (place == 0)
                at = 0;
            // In a width of 100 with a gap of 2, pictures 20 and 30 wide start at 80 and 48.
            left = spacing.direction == Direction::RightToLeft ? width - at - d.width : at;
            at += d.width + gap;
            top = g.rowTop(line) * scale;
        }
        // The picture's undrawn columns fall before its place: they draw nothing.
        layout.placed.push_back({pictures[std::size_t(i)], int(left - d.left), int(top)});
    }
    return layout;
}

} // namespace

std::optional<FitLayout> layoutFit(std::span<const graphics::Image* const> pictures,
                                   std::u32string_view text, const FitSpacing& spacing, int scale,
                                   std::int64_t maxPixels) {
    if (spacing.proportional)
        return layoutProportional(pictures, text, spacing, scale, maxPixels);
    return layoutCells(pictures, spacing, scale, maxPixels);
}

} // namespace glyphora::render
