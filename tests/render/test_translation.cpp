// The picture of a translation without a window: the file each cell shows, a cell's keyed
// picture, the composed picture area and the saved picture's stretch.
#include "core/utf16.h"
#include "graphics/bmp_writer.h"
#include "render/translation.h"
#include "support/bmp_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace glyphora::render {
namespace {

using graphics::Bitmap;
using graphics::Image;
using graphics::Pixel;
using graphics::rgb;
using test::ScratchDir;

std::vector<std::uint8_t> tinyPicture() {
    return graphics::encodeBmp(Bitmap{1, 1, {rgb(10, 20, 30)}, 0, 24}, 24);
}

struct CellCase {
    const char* label;
    std::u32string text;
    int k;
    const char* expected;
};

class Cells : public ::testing::TestWithParam<CellCase> {};

TEST_P(Cells, ShowLetterOrBlank) {
    const CellCase& t = GetParam();
    ScratchDir dir;
    for (const char* name : {"blank.bmp", "A.bmp", "b.bmp", " .bmp", "Z.bmp"})
        dir.write(name, tinyPicture());
    // Windows refuses the name; where Linux takes it, the file still serves no character.
    try {
        dir.write("?.bmp", tinyPicture());
    } catch (const std::runtime_error&) {
    }
    // The very file expected, under the name the system's lookup gives it: its own on Linux,
    // the one asked for on Windows.
    const std::string path = cellPicturePaths(dir.folder(), t.text)[std::size_t(t.k - 1)];
    EXPECT_EQ(path.substr(0, dir.folder().size()), dir.folder());
    EXPECT_TRUE(std::filesystem::equivalent(pathFromUtf8(path), dir.path() / t.expected)) << path;
}

// 45 characters: cell 40 shows the 40th, the five after it belong to no cell.
const std::u32string kLongText = std::u32string(39, U'A') + U"BZZZZZ";

const CellCase kCellCases[] = {
    {"EmptyText", U"", 1, "blank.bmp"},
    {"EmptyTextLastCell", U"", 40, "blank.bmp"},
    {"Letter", U"AB", 1, "A.bmp"},
    {"LetterServedByLowerCaseFile", U"AB", 2, "b.bmp"},
    {"PastTheEnd", U"AB", 3, "blank.bmp"},
    {"PastTheEndLastCell", U"AB", 40, "blank.bmp"},
    {"WithoutPicture", U"AXA", 2, "blank.bmp"},
    {"AfterOneWithout", U"AXA", 3, "A.bmp"},
    {"UnnameableCharacter", U"A?A", 2, "blank.bmp"},
    {"Space", U"A A", 2, " .bmp"},
    {"LongTextCell40", kLongText, 40, "b.bmp"},
    {"LongTextCell39", kLongText, 39, "A.bmp"},
};

INSTANTIATE_TEST_SUITE_P(Translation, Cells, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- sequence pictures ----

struct SequenceCase {
    const char* label;
    std::u32string text;
    std::vector<const char*> expected; // the cells' files, then blank.bmp to the 40th
};

// A folder with letters and sequences, among them files that serve no sequence.
class Sequences : public ::testing::TestWithParam<SequenceCase> {
protected:
    void SetUp() override {
        for (const char* name :
             {"blank.bmp", "A.bmp", "E.bmp", "H.bmp", "N.bmp", "T.bmp", "sequences/TH.bmp",
              "sequences/THE.bmp", "sequences/ng.BMP", "sequences/КА.bmp", "sequences/ABCDEFGH.bmp",
              // One character, nine, another extension: none is a sequence.
              "sequences/E.bmp", "sequences/ABCDEFGHI.bmp", "sequences/HA.png"})
            dir.write(name, tinyPicture());
        std::filesystem::create_directories(dir.path() / "sequences" / "AT.bmp");
    }
    ScratchDir dir;
};

TEST_P(Sequences, TheLongestSequenceWithAPictureFillsOneCell) {
    const SequenceCase& t = GetParam();
    const auto cells = cellPicturePaths(dir.folder(), t.text);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string expected = k < t.expected.size() ? t.expected[k] : "blank.bmp";
        EXPECT_TRUE(std::filesystem::equivalent(pathFromUtf8(cells[k]),
                                                dir.path() / pathFromUtf8(expected)))
            << "cell " << k + 1 << ": " << cells[k];
    }
}

const SequenceCase kSequenceCases[] = {
    {"Sequence", U"THE", {"sequences/THE.bmp"}},
    {"LongestWins", U"THEN", {"sequences/THE.bmp", "N.bmp"}},
    {"ShorterWhereTheLongerEnds", U"THAT", {"sequences/TH.bmp", "A.bmp", "T.bmp"}},
    {"FromTheStart", U"ATHE", {"A.bmp", "sequences/THE.bmp"}},
    {"CaseOfTheNameAndItsExtension", U"NGA", {"sequences/ng.BMP", "A.bmp"}},
    {"FoldedBeyondAscii", U"кА", {"sequences/КА.bmp"}},
    {"EightCharacters", U"ABCDEFGHI", {"sequences/ABCDEFGH.bmp", "blank.bmp"}},
    {"NoOneCharacterSequence", U"E", {"E.bmp"}},
    {"OnlyBmpFiles", U"HA", {"H.bmp", "A.bmp"}},
    {"NoFolders", U"AT", {"A.bmp", "T.bmp"}},
    // The 40 characters are cut before matching: the T of "TH" is the 40th.
    {"CutAtTheFortiethCharacter",
     std::u32string(39, U'N') + U"THE",
     {"N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp",
      "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp",
      "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp",
      "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "N.bmp", "T.bmp"}},
};

INSTANTIATE_TEST_SUITE_P(Translation, Sequences, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Past the window's 40 characters, as glyphora-render's fit layout draws a text.
TEST_F(Sequences, ALongTextHasACellPerSequenceOrCharacter) {
    PictureLookup lookup(dir.folder());
    const std::u32string text = std::u32string(50, U'A') + U"THEN";
    const auto cells = lookup.cellPaths(text);
    ASSERT_EQ(cells.size(), 52u);
    EXPECT_EQ(*cells[50], dir.folder() + std::string(graphics::kSequenceSubfolder) + "THE.bmp");
    EXPECT_EQ(*cells[51], dir.folder() + "N.bmp");
}

// Linux keeps names apart that differ only in case: the exact name wins, then byte order, as
// for letter pictures.
TEST_F(Sequences, OfTwoNamesForOneSequenceTheExactOneServesThenTheFirstInByteOrder) {
    dir.write("sequences/th.bmp", tinyPicture());
    dir.write("sequences/nG.bmp", tinyPicture());
    if (std::filesystem::equivalent(dir.path() / "sequences/th.bmp",
                                    dir.path() / "sequences/TH.bmp"))
        GTEST_SKIP() << "names that differ only in case are one file here";
    const auto cells = cellPicturePaths(dir.folder(), U"THNG");
    const std::string sequences = dir.folder() + std::string(graphics::kSequenceSubfolder);
    EXPECT_EQ(cells[0], sequences + "TH.bmp");
    EXPECT_EQ(cells[1], sequences + "nG.bmp");
}

// A subfolder long unchanged is listed once and its listing used again; an entry added, removed
// or renamed since shows at the next render all the same.
TEST(Translation, TheSequenceFolderAsItIsNowWhateverWasListedBefore) {
    ScratchDir dir;
    for (const char* name : {"blank.bmp", "T.bmp", "H.bmp", "sequences/HT.bmp"})
        dir.write(name, tinyPicture());
    const std::filesystem::path sequences = dir.path() / "sequences";
    // Windows' C runtime sets no folder's time.
    std::error_code ec;
    std::filesystem::last_write_time(sequences, std::filesystem::last_write_time(sequences), ec);
    if (ec)
        GTEST_SKIP() << "a folder's time cannot be set here: " << ec.message();
    const auto still = [&] {
        std::filesystem::last_write_time(sequences, std::filesystem::last_write_time(sequences) -
                                                        std::chrono::hours(1));
    };
    const auto firstCell = [&] {
        const std::string path = cellPicturePaths(dir.folder(), U"THT")[0];
        return path.substr(dir.folder().size());
    };
    const std::string inSequences(graphics::kSequenceSubfolder);
    still();
    EXPECT_EQ(firstCell(), "T.bmp");
    dir.write("sequences/TH.bmp", tinyPicture());
    EXPECT_EQ(firstCell(), inSequences + "TH.bmp");
    still();
    EXPECT_EQ(firstCell(), inSequences + "TH.bmp");
    std::filesystem::rename(sequences / "TH.bmp", sequences / "THT.bmp");
    EXPECT_EQ(firstCell(), inSequences + "THT.bmp");
    still();
    EXPECT_EQ(firstCell(), inSequences + "THT.bmp");
    std::filesystem::remove(sequences / "THT.bmp");
    EXPECT_EQ(firstCell(), "T.bmp");
}

TEST(Translation, AnEmptySequenceFolderChangesNothing) {
    ScratchDir dir;
    for (const char* name : {"blank.bmp", "T.bmp", "H.bmp"})
        dir.write(name, tinyPicture());
    const auto before = cellPicturePaths(dir.folder(), U"THT");
    std::filesystem::create_directories(dir.path() / "sequences");
    EXPECT_EQ(cellPicturePaths(dir.folder(), U"THT"), before);
    EXPECT_EQ(before[1], dir.folder() + "H.bmp");
}

TEST(Translation, LayoutIsTheWindowsUnevenGrid) {
    // The steps between columns and rows, as the window has always had them.
    const int columnSteps[] = {61, 61, 61, 60, 60, 60, 61, 60, 60};
    for (int c = 1; c < kColumnCount; ++c)
        EXPECT_EQ(cellLeft(c + 1) - cellLeft(c), columnSteps[c - 1]) << "column " << c;
    EXPECT_EQ(cellTop(11) - cellTop(1), 58);
    EXPECT_EQ(cellTop(21) - cellTop(11), 60);
    EXPECT_EQ(cellTop(31) - cellTop(21), 58);
    EXPECT_EQ(cellLeft(40) + kCellSize, 603);
    EXPECT_EQ(cellTop(40) + kCellSize, 236);
    EXPECT_EQ(cellLeft(13), cellLeft(3));
}

// A picture of 4 x 2: its bottom-left pixel (the key) and one more are red.
Bitmap KeyedFixture() {
    const Pixel red = rgb(255, 0, 0);
    const Pixel blue = rgb(0, 0, 255);
    return Bitmap{4, 2, {blue, red, blue, blue, red, blue, blue, blue}, red, 24};
}

TEST(Translation, CellPictureIsStretchedAndKeyedOnItsBottomLeftPixel) {
    ScratchDir dir;
    dir.write("k.bmp", test::writeBmp(KeyedFixture(), test::BmpForm(24)));
    const Image cell = loadCellPicture(dir.folder() + "k.bmp", 8, 4);
    ASSERT_EQ(cell.width, 8);
    ASSERT_EQ(cell.height, 4);
    const Pixel blue = rgb(0, 0, 255);
    // Each source pixel doubled both ways; the red ones, wherever they stand, are transparent.
    const std::vector<Pixel> expectedRow0 = {blue, blue, 0, 0, blue, blue, blue, blue};
    const std::vector<Pixel> expectedRow3 = {0, 0, blue, blue, blue, blue, blue, blue};
    EXPECT_EQ(std::vector<Pixel>(cell.row(0), cell.row(0) + 8), expectedRow0);
    EXPECT_EQ(std::vector<Pixel>(cell.row(1), cell.row(1) + 8), expectedRow0);
    EXPECT_EQ(std::vector<Pixel>(cell.row(3), cell.row(3) + 8), expectedRow3);
}

TEST(Translation, EmptyPictureFileDrawsNothing) {
    ScratchDir dir;
    dir.write("e.bmp", std::string());
    EXPECT_TRUE(loadCellPicture(dir.folder() + "e.bmp").empty());
}

TEST(Translation, ComposedAreaShowsTheBackgroundAroundAndThroughTheCells) {
    CellPictures cells;
    const Pixel ink = rgb(1, 2, 3);
    Image picture(kCellSize, kCellSize, ink);
    picture.row(10)[20] = graphics::kTransparent;
    cells[0] = picture;  // cell 1
    cells[36] = picture; // cell 37, the column with the larger step before it
    const Pixel background = rgb(0x12, 0x34, 0x56);
    const Image area = composeArea(cells, background);
    ASSERT_EQ(area.width, kAreaWidth);
    ASSERT_EQ(area.height, kAreaHeight);
    struct Probe {
        int x, y;
        Pixel expected;
    };
    const Probe probes[] = {
        {0, 0, background},                                // margin
        {4, 5, ink},                                       // cell 1's corner
        {4 + 20, 5 + 10, background},                      // through cell 1's transparent pixel
        {4 + 55, 5, background},                           // the gap right of cell 1
        {65, 5, background},                               // cell 2 has no picture
        {cellLeft(37) + 54, cellTop(37) + 54, ink},        // cell 37's far corner
        {cellLeft(37) + 20, cellTop(37) + 10, background}, // its transparent pixel
        {kAreaWidth - 1, kAreaHeight - 1, background},     // bottom-right margin
    };
    for (const Probe& p : probes)
        EXPECT_EQ(area.at(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(Translation, SavedPictureStretchesTheAreaInsideItsMarginsOntoTheOuterWidth) {
    // Each inner column and row carries its own number, so the stretch can be read back.
    Image area(kAreaWidth, kAreaHeight, 0);
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x)
            area.row(y)[x] = rgb(std::uint8_t(x >> 8), std::uint8_t(x), std::uint8_t(y));
    const Bitmap saved = savedPicture(area);
    ASSERT_EQ(saved.width, 611);
    ASSERT_EQ(saved.height, 245);
    auto sourceColumn = [&](int x) {
        const Pixel p = saved.at(x, 0);
        return int(((p >> 16) & 0xFF) << 8 | ((p >> 8) & 0xFF));
    };
    auto sourceRow = [&](int y) { return int(saved.at(0, y) & 0xFF); };
    // 603 columns from inner x 2 onto 611, 241 rows from inner y 2 onto 245.
    EXPECT_EQ(sourceColumn(0), 2);
    EXPECT_EQ(sourceColumn(610), 604);
    EXPECT_EQ(sourceRow(0), 2);
    EXPECT_EQ(sourceRow(244), 242);
    int doubledColumns = 0;
    for (int x = 1; x < saved.width; ++x)
        doubledColumns += sourceColumn(x) == sourceColumn(x - 1);
    int doubledRows = 0;
    for (int y = 1; y < saved.height; ++y)
        doubledRows += sourceRow(y) == sourceRow(y - 1);
    EXPECT_EQ(doubledColumns, 8);
    EXPECT_EQ(doubledRows, 4);
}

// Pictures that overlap, given in an order other than their tops': each later one over the
// earlier ones, its transparent pixels showing them, and one above the top edge cut there.
TEST(Translation, ALaterPictureDrawsOverTheEarlierOnesWhereverItsTop) {
    const Pixel red = rgb(255, 0, 0), blue = rgb(0, 0, 255), green = rgb(0, 255, 0);
    const Pixel background = rgb(7, 7, 7);
    Image tall(4, 8, blue);
    tall.row(6)[1] = graphics::kTransparent;
    const Image square(4, 4, red), above(3, 3, green);
    const PlacedPicture placed[] = {{&square, 0, 5}, {&tall, 2, 0}, {&above, 5, -2}};
    const Image area = composePictures(placed, 8, 10, background);
    struct Probe {
        int x, y;
        Pixel expected;
    };
    const Probe probes[] = {
        {1, 5, red},        {3, 5, blue},       {3, 6, red},        {5, 6, blue},
        {0, 0, background}, {5, 0, green},      {7, 0, green},      {4, 0, blue},
        {6, 1, background}, {4, 9, background}, {7, 8, background},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(area.at(p.x, p.y), p.expected) << p.x << "," << p.y;
}

// The saved picture made row by row, from the bottom up as a BMP file takes it, without the area
// ever whole, is the saved picture of the whole area.
TEST(Translation, SavedRowsAreTheSavedPictureOfTheComposedArea) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const int size = kCellSize * scale;
        Image striped(size, size, graphics::kTransparent);
        for (int y = 0; y < size; y += 3)
            for (int x = y % 5; x < size; x += 2)
                striped.row(y)[x] = rgb(std::uint8_t(x), std::uint8_t(y), 200);
        CellPictures cells;
        cells[0] = striped;
        cells[9] = Image(size, size, rgb(1, 2, 3));
        cells[39] = striped;
        const Pixel background = rgb(0x12, 0x34, 0x56);
        const Image whole = savedImage(composeArea(cells, background, scale), scale);

        const auto placed = windowPlacements(cells, scale);
        ComposedRows area(placed, kAreaWidth * scale, kAreaHeight * scale,
                          background | graphics::kOpaque);
        SavedRows saved(area, scale);
        ASSERT_EQ(saved.width(), whole.width);
        ASSERT_EQ(saved.height(), whole.height);
        std::vector<Pixel> row(std::size_t(saved.width()));
        for (int y = saved.height() - 1; y >= 0; --y) {
            saved.row(y, row);
            ASSERT_EQ(row, std::vector<Pixel>(whole.row(y), whole.row(y) + whole.width)) << y;
        }
    }
}

TEST(Translation, EveryLengthScales) {
    CellPictures cells;
    cells[11] = Image(kCellSize * 3, kCellSize * 3, rgb(9, 9, 9)); // cell 12
    const Image area = composeArea(cells, rgb(0, 0, 0), 3);
    EXPECT_EQ(area.width, kAreaWidth * 3);
    EXPECT_EQ(area.height, kAreaHeight * 3);
    EXPECT_EQ(area.at(cellLeft(12) * 3, cellTop(12) * 3), rgb(9, 9, 9));
    EXPECT_EQ(area.at(cellLeft(12) * 3 - 1, cellTop(12) * 3), rgb(0, 0, 0));
    const Bitmap saved = savedPicture(area, 3);
    EXPECT_EQ(saved.width, 611 * 3);
    EXPECT_EQ(saved.height, 245 * 3);
}

} // namespace
} // namespace glyphora::render
