/*
 * Lays out pictures in a grid and writes hexadecimal labels beneath them in a tiny bitmap font.
 * composeSheet takes its sizes from sheetGeometry, lets composePictures draw the pictures onto the
 * background, then stamps the labels over the finished image. sheetLabel wraps each label twice,
 * once to measure it and once to draw it, so both passes must give the same lines. Lengths stay at
 * a scale of 1 until they become positions in the scaled picture.
 */
#include "render/sheet.h"

#include "render/translation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace glyphora::render {
namespace {

// Each character of the label font as five rows of three pixels, the leftmost the high bit.
struct Glyph {
    char c;
    std::array<std::uint8_t, kGlyphHeight> rows;
};

constexpr Glyph kGlyphs[] = {
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}}, {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b111, 0b001, 0b111, 0b100, 0b111}}, {'3', {0b111, 0b001, 0b111, 0b001, 0b111}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}}, {'5', {0b111, 0b100, 0b111, 0b001, 0b111}},
    {'6', {0b111, 0b100, 0b111, 0b101, 0b111}}, {'7', {0b111, 0b001, 0b001, 0b001, 0b001}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}}, {'9', {0b111, 0b101, 0b111, 0b001, 0b111}},
    {'A', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'B', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'C', {0b011, 0b100, 0b100, 0b100, 0b011}}, {'D', {0b110, 0b101, 0b101, 0b101, 0b110}},
    {'E', {0b111, 0b100, 0b111, 0b100, 0b111}}, {'F', {0b111, 0b100, 0b111, 0b100, 0b100}},
    {'U', {0b101, 0b101, 0b101, 0b101, 0b111}}, {'+', {0b000, 0b010, 0b111, 0b010, 0b000}},
};

const Glyph* glyphOf(char c) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == c)
            return &glyph;
    return nullptr; // the space
}

// Each character advances 4 pixels, but the empty column after the last one doesn't count:
// "U+0041" is 6 * 4 - 1 = 23 wide. Without the test an empty line would be -1 wide.
int lineWidth(std::string_view line) {
    return line.empty() ? 0 : int(line.size()) * kGlyphAdvance - 1;
}

std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(c));
    return buffer;
}

// Black, or white where the background is dark; black on a transparent one, as on paper.
graphics::Pixel labelColour(graphics::Pixel background) {
    if (background == graphics::kTransparent)
        return graphics::kOpaque;
    const int r = int(background >> 16 & 0xFF);
    const int g = int(background >> 8 & 0xFF);
    const int b = int(background & 0xFF);
    // Weighted brightness from 0 to 255, in which green counts most and blue least: pure red gives
    // 76 and gets white labels, pure green gives 149 and gets black ones.
    return (r * 299 + g * 587 + b * 114) / 1000 < 128 ? graphics::rgb(255, 255, 255)
                                                      : graphics::kOpaque;
}

void drawLine(graphics::Image& sheet, std::string_view line, int left, int top, int scale,
              graphics::Pixel colour) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* glyph = glyphOf(line[i]);
        if (!glyph)
            continue;
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int column = 0; column < kGlyphWidth; ++column) {
                if (!(glyph->rows[std::size_t(row)] >> (kGlyphWidth - 1 - column) & 1))
                    continue;
                // A font pixel becomes a square of scale x scale. Nothing is clipped here, so the
                // caller must keep the whole line inside the sheet.
                const int x = (left + int(i) * kGlyphAdvance + column) * scale;
                const int y = (top + row) * scale;
                for (int dy = 0; dy < scale; ++dy)
                    std::fill_n(sheet.row(y + dy) + x, scale, colour);
            }
    }
}

} // namespace

std::vector<std::string> sheetLabel(std::u32string_view characters) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string word = (i == 0 ? "U+" : "") + hex(characters[i]);
        // The joining space counts towards the width. "U+0041 0048" is 43 wide and fits in 55; a
        // third code point would make it 63, so it starts a new line, where "0049 004A 004B" takes
        // exactly 55.
        if (!lines.empty() && lineWidth(lines.back() + " " + word) <= kCellSize)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

int SheetGeometry::cellLeft(std::size_t i) const {
    return kSheetMargin + int(i % std::size_t(kSheetColumns)) * (kCellSize + kSheetGap);
}

int SheetGeometry::cellTop(std::size_t i) const {
    // Every row has room for the longest label on the sheet. With one label line the step is 55 +
    // 3 + 7 + 8 = 73, so picture 16 starts at 8 + 73 = 81.
    const int rowHeight = kCellSize + kLabelGap + labelLines * kLabelLineStep + kSheetGap;
    return kSheetMargin + int(i / std::size_t(kSheetColumns)) * rowHeight;
}

SheetGeometry sheetGeometry(std::span<const SheetPicture> pictures) {
    SheetGeometry geometry{};
    const int count = int(pictures.size());
    geometry.columns = std::min(count, kSheetColumns);
    geometry.rows = (count + kSheetColumns - 1) / kSheetColumns;
    geometry.labelLines = 1;
    for (const SheetPicture& picture : pictures)
        geometry.labelLines =
            std::max(geometry.labelLines, int(sheetLabel(picture.characters).size()));
    const int labelHeight = kLabelGap + (geometry.labelLines - 1) * kLabelLineStep + kGlyphHeight;
    geometry.width = 2 * kSheetMargin + geometry.columns * kCellSize +
                     std::max(0, geometry.columns - 1) * kSheetGap;
    // The space below a label's last line counts between rows but not under the bottom row. The
    // sum must agree with cellTop: with one label line, 55 + 8 and then 2 + 8 make its step of 73,
    // and two rows are 16 + 126 + 10 = 152 high.
    geometry.height = 2 * kSheetMargin + geometry.rows * (kCellSize + labelHeight) +
                      std::max(0, geometry.rows - 1) * (kLabelLineStep - kGlyphHeight + kSheetGap);
    return geometry;
}

graphics::Image composeSheet(std::span<const SheetPicture> pictures, graphics::Pixel background,
                             int scale) {
    const SheetGeometry geometry = sheetGeometry(pictures);
    std::vector<PlacedPicture> placed;
    placed.reserve(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        placed.push_back(
            {pictures[i].image, geometry.cellLeft(i) * scale, geometry.cellTop(i) * scale});
    graphics::Image sheet =
        composePictures(placed, geometry.width * scale, geometry.height * scale, background);
    const graphics::Pixel colour = labelColour(background);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::vector<std::string> lines = sheetLabel(pictures[i].characters);
        for (std::size_t line = 0; line < lines.size(); ++line)
            drawLine(sheet, lines[line],
                     geometry.cellLeft(i) + (kCellSize - lineWidth(lines[line])) / 2,
                     geometry.labelTop(i) + int(line) * kLabelLineStep, scale, colour);
    }
    return sheet;
}

} // namespace glyphora::render
