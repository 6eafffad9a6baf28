// Saving the translation: the capture of the picture area, the file it becomes and the dialog's
// memory.
#include "save_fixture.h"
#include "support/png_file.h"

namespace glyphora::test {
namespace {

namespace fs = std::filesystem;

// ---- what is saved ----

// The source columns and rows, counted from the source rectangle's corner, that the stretch
// from 603 x 241 onto 611 x 245 doubles: 8 columns and 4 rows, spread evenly.
constexpr int kDoubledColumns[] = {0, 75, 150, 226, 301, 376, 452, 527};
constexpr int kDoubledRows[] = {0, 60, 120, 180};

template <std::size_t N> std::vector<int> Repeat(int sourceLength, const int (&doubled)[N]) {
    std::vector<int> from;
    for (int s = 0; s < sourceLength; ++s) {
        from.push_back(s);
        if (std::find(std::begin(doubled), std::end(doubled), s) != std::end(doubled))
            from.push_back(s);
    }
    return from;
}

TEST_F(SaveTest, ASaveAtTheDesignedSizeIsTheSourceRectangleWithItsDoubledColumnsAndRows) {
    const graphics::Image window = Grab();
    answers = {Path("out.bmp")};
    DoubleClickInner(30, 30);
    ASSERT_TRUE(errors.empty()) << errors.front();

    const graphics::Bitmap saved = graphics::loadBmpFile(Path("out.bmp"));
    ASSERT_EQ(saved.width, 611);
    ASSERT_EQ(saved.height, 245);
    const std::vector<int> columns = Repeat(603, kDoubledColumns);
    const std::vector<int> rows = Repeat(241, kDoubledRows);
    ASSERT_EQ(columns.size(), 611u);
    ASSERT_EQ(rows.size(), 245u);
    int mismatches = 0;
    for (int y = 0; y < 245; ++y)
        for (int x = 0; x < 611; ++x)
            if (PixelOf(saved, x, y) !=
                AsSaved(window.at(4 + columns[std::size_t(x)], 4 + rows[std::size_t(y)])))
                ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

// Points of the capture and what each shows: the area's 2-pixel margin inside the source
// rectangle, the gaps, a cell's transparent corner and its opaque middle.
TEST_F(SaveTest, TheBackgroundShowsAroundTheCellsAndThroughTheirTransparentParts) {
    answers = {Path("out.bmp")};
    frmGlyphora->SaveTranslation1->Click();
    const graphics::Bitmap saved = graphics::loadBmpFile(Path("out.bmp"));
    const Pixel background = AsSaved(Rgb(kBackground));
    // Capture x 0 and 1 show inner x 2; inner x 3 and the first cell column (4) follow.
    EXPECT_EQ(PixelOf(saved, 0, 100), background);
    EXPECT_EQ(PixelOf(saved, 1, 100), background);
    EXPECT_EQ(PixelOf(saved, 2, 100), background);
    EXPECT_EQ(PixelOf(saved, 100, 0), background);
    EXPECT_EQ(PixelOf(saved, 300, 244), background);
    EXPECT_EQ(PixelOf(saved, 610, 100), background);
    // The gap between cells 1 and 2 (inner x 59 to 64): capture x 61 shows inner x 62.
    EXPECT_EQ(PixelOf(saved, 61, 30), background);
    // Cell 1 ("T") spans inner x 4 to 58 and y 5 to 59; its bottom-left 11 x 11 pixels are
    // transparent.
    EXPECT_EQ(PixelOf(saved, 5, 54), background);
    EXPECT_EQ(PixelOf(saved, 30, 30), AsSaved(Rgb(LetterColour('T'))));
    // Cell 2 ("R") in the middle.
    EXPECT_EQ(PixelOf(saved, 92, 30), AsSaved(Rgb(LetterColour('R'))));
}

TEST_F(SaveTest, FileHasTheDisplaysDepthAndTheSizeToTheByte) {
    answers = {Path("out.bmp")};
    DoubleClickInner(30, 30);
    const std::vector<std::uint8_t> bytes = readFileBytes(Path("out.bmp"));
    struct Size {
        int bits;
        std::size_t bytes;
    };
    constexpr Size kSizes[] = {{32, 598834}, {24, 449874}, {16, 299934}};
    const int bits = SavedDepth();
    const auto size = std::find_if(std::begin(kSizes), std::end(kSizes),
                                   [&](const Size& s) { return s.bits == bits; });
    ASSERT_NE(size, std::end(kSizes));
    EXPECT_EQ(bytes.size(), size->bytes);
    ASSERT_GE(bytes.size(), 54u);
    auto u16 = [&](std::size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u16(28), unsigned(bits));
    EXPECT_EQ(u16(30), 0u); // uncompressed, also at 16 bits
}

// The offscreen display of these tests is 32 bits deep; the others follow the display too.
TEST_F(SaveTest, EveryCellAndTheMenuItemSaveTheSamePicture) {
    answers = {Path("menu.bmp"), Path("cell1.bmp"), Path("corner.bmp"), Path("cell40.bmp")};
    frmGlyphora->SaveTranslation1->Click();
    DoubleClickInner(30, 30);
    // A transparent pixel of cell 1 is still cell 1.
    DoubleClickInner(5, 58);
    DoubleClickInner(600, 230);
    ASSERT_TRUE(answers.empty());
    const std::vector<std::uint8_t> menu = readFileBytes(Path("menu.bmp"));
    for (const char* name : {"cell1.bmp", "corner.bmp", "cell40.bmp"})
        EXPECT_TRUE(readFileBytes(Path(name)) == menu) << name;
}

// ---- PNG ----

// A save as the user leaves the dialog: the name and the type selected.
struct Chosen {
    std::string name;
    int type;
};

// The PNG type, or a name ending in .png under the BMP type, makes a PNG file of exactly the
// pixels that the BMP file of the same moment holds; any other name stays BMP whatever the type.
TEST_F(SaveTest, APngNameOrThePngTypeSavesAPngOfTheBmpsPixels) {
    std::vector<Chosen> chosen = {{Path("same.bmp"), 1},
                                  {Path("typed.png"), 2},
                                  {Path("SHOUTED.PnG"), 1},
                                  {Path("other.bmp"), 2}};
    std::vector<int> openedWith;
    TSaveDialog::SetExecutor([&](TSaveDialog& dialog) {
        EXPECT_EQ(dialog.Filter, "Bitmap Files|*.bmp|PNG image (*.png)|*.png");
        EXPECT_EQ(dialog.DefaultExt, ".bmp");
        openedWith.push_back(dialog.FilterIndex);
        dialog.FileName = chosen.front().name;
        dialog.FilterIndex = chosen.front().type;
        chosen.erase(chosen.begin());
        return true;
    });
    for (int i = 0; i < 4; ++i)
        frmGlyphora->SaveTranslation1->Click();
    ASSERT_TRUE(errors.empty()) << errors.front();
    // BMP is selected at first; later the type chosen last.
    EXPECT_EQ(openedWith, (std::vector<int>{1, 1, 2, 1}));

    const graphics::Bitmap bmp = graphics::loadBmpFile(Path("same.bmp"));
    EXPECT_TRUE(readFileBytes(Path("other.bmp")) == readFileBytes(Path("same.bmp")));
    for (const char* name : {"typed.png", "SHOUTED.PnG"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = readFileBytes(Path(name));
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        // The flat letters pack far below the BMP's size.
        EXPECT_LT(bytes.size(), 30000u);
        const graphics::Image png = readPngFile(Path(name));
        ASSERT_EQ(png.width, bmp.width);
        ASSERT_EQ(png.height, bmp.height);
        EXPECT_TRUE(png.pixels == bmp.pixels);
    }
}

TEST(SaveDialogExtension, EachTypeGivesANameWithoutOneItsOwnExtension) {
    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = ".bmp";
    dialog.Filter = "Bitmap Files|*.bmp|PNG image (*.png)|*.png|Any file|*.*|Pictures|*.gif;*.jpg";
    const std::pair<int, std::string> kCases[] = {{1, ".bmp"}, {2, ".png"}, {3, ".bmp"},
                                                  {4, ".gif"}, {5, ".bmp"}, {0, ".bmp"}};
    for (const auto& [index, extension] : kCases)
        EXPECT_EQ(dialog.DefaultExtFor(index), extension) << index;
}

// The dialog opens after the capture: a change while it is open is not saved.
// ---- the dialog's memory ----

TEST_F(SaveTest, CancelWritesNothingAndReportsNothing) {
    const std::vector<std::string> before = Entries(dir.path());
    answers = {""};
    DoubleClickInner(30, 30);
    frmGlyphora->SaveTranslation1->Click();
    EXPECT_EQ(proposed.size(), 2u);
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(frmGlyphora->SaveDialog1->FileName.empty());
}

TEST_F(SaveTest, TheDialogProposesTheLastChosenPathAlsoAfterACancelOrAFailure) {
    fs::create_directory(dir.path() / "folder.bmp");
    answers = {Path("first.bmp"), "", Path("folder.bmp"), Path("second.bmp")};
    for (int i = 0; i < 5; ++i)
        DoubleClickInner(30, 30);
    EXPECT_EQ(proposed, (std::vector<std::string>{"", Path("first.bmp"), Path("first.bmp"),
                                                  Path("folder.bmp"), Path("second.bmp")}));
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file " + Path("folder.bmp") + "."});
    EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, Path("second.bmp"));
}

} // namespace
} // namespace glyphora::test
