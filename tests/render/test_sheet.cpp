// The sheet of an alphabet: its labels, its size and where its pictures and labels go.
#include "render/sheet.h"

#include <gtest/gtest.h>

namespace glyphora::render {
namespace {

using graphics::Image;
using graphics::Pixel;
using graphics::rgb;

TEST(Sheet, ALabelIsTheCodePointsWrappedToTheCellsWidth) {
    EXPECT_EQ(sheetLabel(U"A"), std::vector<std::string>{"U+0041"});
    EXPECT_EQ(sheetLabel(U"\U0001F600"), std::vector<std::string>{"U+1F600"});
    EXPECT_EQ(sheetLabel(U"TH"), std::vector<std::string>{"U+0054 0048"});
    EXPECT_EQ(sheetLabel(U"ABCDEFGH"),
              (std::vector<std::string>{"U+0041 0042", "0043 0044 0045", "0046 0047 0048"}));
}

TEST(Sheet, PicturesGoSixteenToARowWithTheirLabelsBeneath) {
    const Pixel red = rgb(200, 0, 0);
    const Pixel white = rgb(255, 255, 255);
    const Image picture(kCellSize, kCellSize, red);
    std::vector<SheetPicture> pictures;
    for (char32_t c = U'A'; c < U'A' + 17; ++c)
        pictures.push_back({&picture, std::u32string(1, c)});
    pictures.push_back({&picture, U"ABCD"}); // two lines of label in every row

    const SheetGeometry geometry = sheetGeometry(pictures);
    EXPECT_EQ(geometry.columns, 16);
    EXPECT_EQ(geometry.rows, 2);
    EXPECT_EQ(geometry.labelLines, 2);
    // Margins of 8, cells of 55 with gaps of 8, labels 3 below their pictures on lines of 7.
    EXPECT_EQ(geometry.width, 8 + 16 * 55 + 15 * 8 + 8);
    const int row = 55 + 3 + 7 + 5;
    EXPECT_EQ(geometry.height, 8 + row + 8 + 2 + row + 8);
    EXPECT_EQ(geometry.cellLeft(17), 8 + 63);
    EXPECT_EQ(geometry.cellTop(17), 8 + row + 10);

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const Image big(kCellSize * scale, kCellSize * scale, red);
        std::vector<SheetPicture> scaled = pictures;
        for (SheetPicture& p : scaled)
            p.image = &big;
        const Image sheet = composeSheet(scaled, white, scale);
        ASSERT_EQ(sheet.width, geometry.width * scale);
        ASSERT_EQ(sheet.height, geometry.height * scale);
        const auto at = [&](int x, int y) { return sheet.row(y * scale)[x * scale]; };
        EXPECT_EQ(at(7, 8), white);
        EXPECT_EQ(at(8, 8), red);
        EXPECT_EQ(at(62, 62), red);
        EXPECT_EQ(at(63, 8), white);
        EXPECT_EQ(at(71, 8), red);
        EXPECT_EQ(at(8, 8 + row + 10), red); // the 17th picture opens the second row
        // "U+0041", 23 pixels wide, centred 3 below the first picture: the U's top row is
        // 1 0 1, the plus sign's middle row is full.
        const int left = 8 + (55 - 23) / 2;
        const int top = 8 + 55 + 3;
        EXPECT_EQ(at(left, top), graphics::kOpaque);
        EXPECT_EQ(at(left + 1, top), white);
        EXPECT_EQ(at(left + 2, top), graphics::kOpaque);
        EXPECT_EQ(at(left + 3, top), white);
        EXPECT_EQ(at(left + 4, top), white);
        EXPECT_EQ(at(left + 4, top + 2), graphics::kOpaque);
        EXPECT_EQ(at(left, top + 5), white);
    }
}

TEST(Sheet, LabelsAreWhiteOnADarkBackgroundAndBlackOnATransparentOne) {
    const Image picture(kCellSize, kCellSize, rgb(200, 0, 0));
    const std::vector<SheetPicture> pictures{{&picture, U"A"}};
    const int left = 8 + 16;
    const int top = 8 + 55 + 3;
    EXPECT_EQ(composeSheet(pictures, rgb(20, 20, 40)).row(top)[left], rgb(255, 255, 255));
    const Image transparent = composeSheet(pictures, graphics::kTransparent);
    EXPECT_EQ(transparent.row(top)[left], graphics::kOpaque);
    EXPECT_EQ(transparent.row(top)[left + 1], graphics::kTransparent);
}

} // namespace
} // namespace glyphora::render
