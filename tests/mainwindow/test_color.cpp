// The background colour: where a double-click goes and the colour the dialog opens with.
#include "background_fixture.h"

#include <ostream>
#include <string>

namespace glyphora::test {
namespace {

// A region of the picture area, in its inner coordinates, and where a double-click anywhere in
// it goes: to cell k, or with cell 0 to the area itself.
struct Region {
    int left, top, right, bottom; // inclusive
    int cell;
};

void PrintTo(const Region& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

std::string RegionName(const ::testing::TestParamInfo<Region>& info) {
    const Region& r = info.param;
    if (r.cell)
        return "Cell" + std::to_string(r.cell);
    return "Area_x" + std::to_string(r.left) + "to" + std::to_string(r.right) + "_y" +
           std::to_string(r.top) + "to" + std::to_string(r.bottom);
}

constexpr int kColumnX[10] = {4, 65, 126, 187, 247, 307, 367, 428, 488, 548};
constexpr int kRowY[4] = {5, 63, 123, 181};

std::vector<Region> Regions() {
    std::vector<Region> regions;
    // The margins and the gaps between columns, from top to bottom of the area: the inner
    // area is 607 x 245.
    int left = 0;
    for (int x : kColumnX) {
        regions.push_back({left, 0, x - 1, 244, 0});
        left = x + 55;
    }
    regions.push_back({left, 0, 606, 244, 0});
    // The margins and the gaps between rows, across the whole area.
    int top = 0;
    for (int y : kRowY) {
        regions.push_back({0, top, 606, y - 1, 0});
        top = y + 55;
    }
    regions.push_back({0, top, 606, 244, 0});
    for (int k = 1; k <= 40; ++k) {
        const int x = kColumnX[(k - 1) % 10];
        const int y = kRowY[(k - 1) / 10];
        regions.push_back({x, y, x + 54, y + 54, k});
    }
    return regions;
}

class DoubleClickRoutingTest : public BackgroundTest,
                               public ::testing::WithParamInterface<Region> {};

TEST_P(DoubleClickRoutingTest, OutsideEveryCellOpensTheColourDialogAndInsideOneSaves) {
    const Region r = GetParam();
    std::vector<TPoint> points = {{r.left, r.top},
                                  {r.right, r.top},
                                  {r.left, r.bottom},
                                  {r.right, r.bottom},
                                  {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
    // Along a strip, the middle of every row or column that it passes.
    if (r.cell == 0 && r.bottom - r.top > 100)
        for (int y : kRowY)
            points.push_back({(r.left + r.right) / 2, y + 27});
    if (r.cell == 0 && r.right - r.left > 100)
        for (int x : kColumnX)
            points.push_back({x + 27, (r.top + r.bottom) / 2});
    for (const TPoint p : points) {
        SCOPED_TRACE(testing::Message() << "inner (" << p.X << ", " << p.Y << ")");
        opened.clear();
        saves = 0;
        DoubleClickInner(p.X, p.Y);
        EXPECT_EQ(opened.size(), r.cell == 0 ? 1u : 0u);
        EXPECT_EQ(saves, r.cell == 0 ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AreaAndCells, DoubleClickRoutingTest, ::testing::ValuesIn(Regions()),
                         RegionName);

TEST_F(BackgroundTest, TheMenuItemOpensTheColourDialogToo) {
    answers = {clRed};
    frmGlyphora->ChangeBGColor1->Click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), clRed);
    EXPECT_EQ(saves, 0);
}

// ---- the dialog's own colour ----

TEST_F(BackgroundTest, TheDialogOpensWithItsOwnColourNeverTheAreas) {
    // A colour restored from the stored settings is not what the dialog offers.
    frmGlyphora->sbTranslation->SetColor(kBackground);
    answers = {clRed, kCancel, RGBColor(1, 2, 3)};
    for (int i = 0; i < 4; ++i)
        DoubleClickInner(1, 1);
    EXPECT_EQ(opened, (std::vector<TColor>{clBlack, clRed, clRed, RGBColor(1, 2, 3)}));
    EXPECT_EQ(frmGlyphora->ColorDialog1->Color, RGBColor(1, 2, 3));
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), RGBColor(1, 2, 3));
}

} // namespace
} // namespace glyphora::test
