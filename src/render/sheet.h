// A sheet of an alphabet: every picture in a grid of cells, sixteen to a row, each with the code
// points of its characters written small beneath it in a pixel font of our own, so that a sheet
// reads the same on every system and in any size.
#pragma once

#include "graphics/image.h"
#include "render/layout.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::render {

inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetMargin = 8; // around the grid
inline constexpr int kSheetGap = 8;    // between cells, across and down
inline constexpr int kLabelGap = 3;    // between a picture and its label
inline constexpr int kGlyphWidth = 3;  // the label font's characters
inline constexpr int kGlyphHeight = 5;
inline constexpr int kGlyphAdvance = 4;  // a character and the column after it
inline constexpr int kLabelLineStep = 7; // a line of the label and the space below it

// One picture on the sheet: the image, drawn at its own size from the top-left corner of its
// cell (kCellSize * scale square), and the characters it serves.
struct SheetPicture {
    const graphics::Image* image;
    std::u32string characters;
};

// The label's lines for characters: "U+0041" for one, the further code points of a sequence after
// it as "0048", wrapped to lines no wider than a cell.
std::vector<std::string> sheetLabel(std::u32string_view characters);

// Where the sheet puts things, at a scale of 1.
struct SheetGeometry {
    int columns; // cells in a row
    int rows;
    int labelLines; // the most lines of any label
    int width;
    int height;
    int cellLeft(std::size_t i) const;
    int cellTop(std::size_t i) const;
    int labelTop(std::size_t i) const { return cellTop(i) + kCellSize + kLabelGap; }
};
SheetGeometry sheetGeometry(std::span<const SheetPicture> pictures);

// The sheet at a scale of N (every length N times as long, the pictures expected at
// kCellSize * N) on background, which may be kTransparent; the labels are black, or white on a
// dark background.
graphics::Image composeSheet(std::span<const SheetPicture> pictures, graphics::Pixel background,
                             int scale = 1);

} // namespace glyphora::render
