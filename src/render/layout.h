// Where the 40 cells of a translation lie in the picture area. The steps between columns
// (61, 61, 61, 60, 60, 60, 61, 60, 60) and rows (58, 60, 58) are uneven; they are the window's
// own and are kept exactly, since saved translations have always had them.
#pragma once

#include <array>

namespace glyphora::render {

inline constexpr int kColumnCount = 10;
inline constexpr int kRowCount = 4;
inline constexpr int kCellCount = kColumnCount * kRowCount;
inline constexpr int kCellSize = 55;

// Left edges of the columns and top edges of the rows, in the picture area's inner coordinates.
inline constexpr std::array<int, kColumnCount> kColumnX = {4,   65,  126, 187, 247,
                                                           307, 367, 428, 488, 548};
inline constexpr std::array<int, kRowCount> kRowY = {5, 63, 123, 181};

// The picture area's inner size at the designed window size (its outer size less the 2-pixel
// border on each side).
inline constexpr int kAreaWidth = 607;
inline constexpr int kAreaHeight = 245;
// The sunken border around the inner area.
inline constexpr int kAreaBorder = 2;

// Cell k (1 to kCellCount) lies in reading order: ten to a row, rows from the top.
constexpr int cellLeft(int k) {
    return kColumnX[std::size_t((k - 1) % kColumnCount)];
}
constexpr int cellTop(int k) {
    return kRowY[std::size_t((k - 1) / kColumnCount)];
}

} // namespace glyphora::render
