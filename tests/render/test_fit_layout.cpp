// The fit layout's places: the window's steps by default, the three writing directions, the
// number of cells in a line, an even gap and proportional spacing, on pictures made here.
#include "render/fit_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace glyphora::render {
namespace {

using graphics::Image;
using Place = std::pair<int, int>;

// Runs layoutFit on small pictures and compares the returned places and total size with numbers
// worked out by hand. Drawn makes the pictures, Spacing fills in the options, and Lay calls the
// layout and reduces its result to a Laid, whose places stay in text order so that a case can list
// them directly. The last test calls layoutFit itself because it expects a refusal, which Lay
// counts as a failure. The limit here is 2 to the 40th pixels, far above what these layouts need;
// the cast comes before the shift because a 32-bit int would overflow.
constexpr std::int64_t kNoLimit = std::int64_t(1) << 40;

// A cell-sized picture, transparent but for the columns from left, width wide.
Image Drawn(int left, int width, int scale = 1) {
    const int size = kCellSize * scale;
    Image image(size, size, graphics::kTransparent);
    for (int y = 0; y < size; ++y)
        for (int x = left * scale; x < (left + width) * scale; ++x)
            image.row(y)[x] = graphics::rgb(200, 0, 0);
    return image;
}

struct Laid {
    std::vector<Place> places;
    int width;
    int height;
};

// Takes one picture per character of text, and one scale for the whole layout.
Laid Lay(const std::vector<const Image*>& pictures, std::u32string text, FitSpacing spacing,
         int scale = 1) {
    const auto layout = layoutFit(pictures, text, spacing, scale, kNoLimit);
    EXPECT_TRUE(layout);
    Laid laid{{}, layout->width, layout->height};
    for (std::size_t i = 0; i < layout->placed.size(); ++i) {
        // Place i belongs to picture i in each direction, so right-to-left text changes the
        // coordinates and not the order.
        EXPECT_EQ(layout->placed[i].image, pictures[i]);
        laid.places.emplace_back(layout->placed[i].left, layout->placed[i].top);
    }
    return laid;
}

// Without a gap the window's uneven steps apply, or a gap of 5 between pictures in a proportional
// row; a gap of 0 is a real value that makes cells touch.
FitSpacing Spacing(Direction direction, int columns = kColumnCount,
                   std::optional<int> gap = std::nullopt, bool proportional = false) {
    return {direction, columns, gap, proportional};
}

class FitLayoutTest : public ::testing::Test {
protected:
    // Braces still pick the count constructor, since a size is no picture pointer: n pointers to
    // the one member, valid as long as the fixture.
    std::vector<const Image*> Cells(std::size_t n) const { return {n, &full}; }

    Image full = Drawn(0, kCellSize);
};

// The places the fit layout has always had: the window's uneven steps, and after four rows a
// block starting 60 pixels lower.
TEST_F(FitLayoutTest, ByDefaultTheCellsKeepTheWindowsSteps) {
    const Laid laid = Lay(Cells(45), std::u32string(45, U'A'), {});
    EXPECT_EQ(laid.width, 599);
    EXPECT_EQ(laid.height, 291);
    const std::pair<std::size_t, Place> kPlaces[] = {
        {0, {0, 0}},   {1, {61, 0}},     {3, {183, 0}},    {4, {243, 0}},  {9, {544, 0}},
        {10, {0, 58}}, {25, {303, 118}}, {39, {544, 176}}, {40, {0, 236}}, {44, {243, 236}},
    };
    for (const auto& [i, place] : kPlaces)
        EXPECT_EQ(laid.places[i], place) << i;

    // The pictures stay 55 pixels wide, so the tripled numbers come from the scale and not from
    // the pictures' size.
    const Laid scaled = Lay(Cells(45), std::u32string(45, U'A'), {}, 3);
    EXPECT_EQ(scaled.width, 599 * 3);
    EXPECT_EQ(scaled.height, 291 * 3);
    EXPECT_EQ(scaled.places[44], Place(243 * 3, 236 * 3));
}

TEST_F(FitLayoutTest, DirectionsColumnsAndGapPlaceEachCell) {
    struct Case {
        const char* label;
        std::size_t cells;
        FitSpacing spacing;
        std::vector<Place> places;
        int width;
        int height;
    };
    // Right-to-left places mirror the left-to-right ones within the total width: the second of
    // twelve is at 599 - 55 - 61 = 483, and a short last row still starts at the right edge. A gap
    // replaces both steps, so 10 gives 55 + 10 = 65 across and down. Past the tenth column the
    // steps start over with 61: 544, 605, 666.
    const Case kCases[] = {
        {"rtl, one short row",
         3,
         Spacing(Direction::RightToLeft),
         {{122, 0}, {61, 0}, {0, 0}},
         177,
         55},
        {"rtl, a second row from the right",
         12,
         Spacing(Direction::RightToLeft),
         {{544, 0},
          {483, 0},
          {422, 0},
          {361, 0},
          {301, 0},
          {241, 0},
          {181, 0},
          {120, 0},
          {60, 0},
          {0, 0},
          {544, 58},
          {483, 58}},
         599,
         113},
        {"ttb, columns of two",
         5,
         Spacing(Direction::TopToBottom, 2),
         {{0, 0}, {0, 58}, {61, 0}, {61, 58}, {122, 0}},
         177,
         113},
        {"ltr, rows of three with a gap of 10",
         7,
         Spacing(Direction::LeftToRight, 3, 10),
         {{0, 0}, {65, 0}, {130, 0}, {0, 65}, {65, 65}, {130, 65}, {0, 130}},
         185,
         185},
        {"rtl with a gap of 0",
         2,
         Spacing(Direction::RightToLeft, 10, 0),
         {{55, 0}, {0, 0}},
         110,
         55},
        {"more than ten columns repeat the window's steps",
         12,
         Spacing(Direction::LeftToRight, 12),
         {{0, 0},
          {61, 0},
          {122, 0},
          {183, 0},
          {243, 0},
          {303, 0},
          {363, 0},
          {424, 0},
          {484, 0},
          {544, 0},
          {605, 0},
          {666, 0}},
         721,
         55},
        {"more than four rows in ttb",
         6,
         Spacing(Direction::TopToBottom, 6),
         {{0, 0}, {0, 58}, {0, 118}, {0, 176}, {0, 236}, {0, 294}},
         55,
         349},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const Laid laid = Lay(Cells(c.cells), std::u32string(c.cells, U'A'), c.spacing);
        EXPECT_EQ(laid.places, c.places);
        EXPECT_EQ(laid.width, c.width);
        EXPECT_EQ(laid.height, c.height);
    }
}

// I is drawn in columns 10 to 29 of its cell, W in all 55; a space and a picture with nothing
// drawn keep a whole cell.
TEST_F(FitLayoutTest, ProportionalSpacingTrimsEachPictureToItsDrawnColumns) {
    const Image narrow = Drawn(10, 20);
    const Image nothing = Drawn(0, 0);
    const std::vector<const Image*> pictures = {&narrow, &full, &full, &narrow, &nothing, &narrow};
    const std::u32string text = U"IW I?I";
    struct Case {
        const char* label;
        FitSpacing spacing;
        std::vector<Place> places;
        int width;
        int height;
    };
    const Case kCases[] = {
        {"ltr, gap 3",
         Spacing(Direction::LeftToRight, 10, 3, true),
         {{-10, 0}, {23, 0}, {81, 0}, {129, 0}, {162, 0}, {210, 0}},
         240,
         55},
        {"rtl, gap 3",
         Spacing(Direction::RightToLeft, 10, 3, true),
         {{210, 0}, {162, 0}, {104, 0}, {71, 0}, {23, 0}, {-10, 0}},
         240,
         55},
        {"ltr, rows of two, the window's row step and the default gap of 5",
         Spacing(Direction::LeftToRight, 2, std::nullopt, true),
         {{-10, 0}, {25, 0}, {0, 58}, {50, 58}, {0, 118}, {50, 118}},
         80,
         173},
        {"ttb, columns of two, each picture centred in its column",
         Spacing(Direction::TopToBottom, 2, 3, true),
         {{7, 0}, {0, 58}, {58, 0}, {65, 58}, {116, 0}, {123, 58}},
         171,
         113},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const Laid laid = Lay(pictures, text, c.spacing);
        EXPECT_EQ(laid.places, c.places);
        EXPECT_EQ(laid.width, c.width);
        EXPECT_EQ(laid.height, c.height);
    }

    // Gap and ink both double: the second ink starts at 40 + 6 = 46, its picture at 46 - 20 = 26,
    // and the width is 46 + 40 = 86.
    const Image narrow2 = Drawn(10, 20, 2);
    const Laid scaled =
        Lay({&narrow2, &narrow2}, U"II", Spacing(Direction::LeftToRight, 10, 3, true), 2);
    EXPECT_EQ(scaled.places, (std::vector<Place>{{-20, 0}, {26, 0}}));
    EXPECT_EQ(scaled.width, 86);
}

TEST_F(FitLayoutTest, APictureOverTheLimitIsRefusedWhole) {
    const std::vector<const Image*> pictures = Cells(20);
    // Twenty cells fill two rows, 599 x 113 pixels. The limit is inclusive: exactly that many
    // pass, and one fewer gives no layout at all instead of a cut one.
    EXPECT_TRUE(layoutFit(pictures, std::u32string(20, U'A'), {}, 1, 599 * 113));
    EXPECT_FALSE(layoutFit(pictures, std::u32string(20, U'A'), {}, 1, 599 * 113 - 1));
    FitSpacing column = Spacing(Direction::TopToBottom, kMaxFitColumns, kMaxFitGap, true);
    EXPECT_FALSE(layoutFit(Cells(kMaxFitColumns), std::u32string(kMaxFitColumns, U'A'), column, 8,
                           std::int64_t(64) << 20));
}

} // namespace
} // namespace glyphora::render
