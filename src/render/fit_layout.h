// Where the fit layout puts the cells of a text of any length, and how large its picture is:
// rows (or, written top to bottom, columns) of a given number of cells, at the window's own
// uneven steps or with an even gap, each cell a full cell wide or, proportionally spaced, as
// wide as the drawn columns of its picture. Only positions and sizes: the drawing is
// composePictures' (translation.h).
#pragma once

#include "graphics/image.h"
#include "render/translation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace glyphora::render {

enum class Direction {
    LeftToRight, // rows filled from the left, placed top to bottom
    RightToLeft, // rows filled from the right, placed top to bottom
    TopToBottom, // columns filled downwards, placed left to right
};

inline constexpr int kMinFitColumns = 1;
inline constexpr int kMaxFitColumns = 1000;
inline constexpr int kMaxFitGap = 1000;
// The gap between proportionally spaced pictures when none is given: the narrower of the
// window's two gaps between columns (its column steps are 60 and 61 pixels).
inline constexpr int kDefaultProportionalGap = 5;

struct FitSpacing {
    Direction direction = Direction::LeftToRight;
    // Cells in a row, or in a column written top to bottom.
    int columns = kColumnCount;
    // Pixels between cells at scale 1; nullopt for the window's own steps, repeated after its
    // ten columns and four rows (the next block starting the longer of its steps further on).
    std::optional<int> gap;
    // Each picture as wide as its drawn (not transparent) columns; a space, and a picture with
    // nothing drawn, keep a full cell's width.
    bool proportional = false;
};

struct FitLayout {
    std::vector<PlacedPicture> placed;
    int width = 0;
    int height = 0;
};

// The layout of pictures, picture k standing for character k of text (as many of each, at
// least one), each kCellSize * scale square. nullopt when the picture would have more than
// maxPixels pixels; the placements are then not made.
std::optional<FitLayout> layoutFit(std::span<const graphics::Image* const> pictures,
                                   std::u32string_view text, const FitSpacing& spacing, int scale,
                                   std::int64_t maxPixels);

} // namespace glyphora::render
