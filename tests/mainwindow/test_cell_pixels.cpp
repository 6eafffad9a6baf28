// How a cell draws its picture: stretched to 55 x 55 by whole rows and columns, with the
// picture's transparent colour showing the picture area's background.
#include "window_fixture.h"

namespace glyphora::test {
namespace {

constexpr Pixel kRed = rgb(255, 0, 0);
constexpr Pixel kBlue = rgb(0, 0, 255);
constexpr Pixel kYellow = rgb(255, 255, 0);
constexpr Pixel kBlack = rgb(0, 0, 0);
constexpr Pixel kWhite = rgb(255, 255, 255);
constexpr Pixel kGreen = rgb(0, 128, 0);

class CellPixelTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
        frmGlyphora->sbTranslation->SetColor(kBackground);
    }
    // Shows picture in cell 1 and returns the window's pixels of cell 1, 55 x 55.
    graphics::Image ShowInCellOne(const graphics::Bitmap& picture,
                                  const BmpForm& form = BmpForm(24)) {
        WritePicture("P.bmp", picture, form);
        frmGlyphora->txtText->SetText("P");
        EXPECT_TRUE(errors.empty());
        return CellImage(1);
    }
};

TEST_F(CellPixelTest, PixelsOfTheBottomLeftColourShowTheBackground) {
    // Left half red, right half blue; the bottom-left pixel is red.
    const graphics::Image cell =
        ShowInCellOne(makePicture(10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }));
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(cell.at(x, y), x * 10 / 55 < 5 ? Rgb(kBackground) : Rgb(kBlue))
                << x << "," << y;
}

TEST_F(CellPixelTest, PictureOfOneColourShowsOnlyTheBackground) {
    const graphics::Image cell = ShowInCellOne(makePicture(7, 3, [](int, int) { return kBlue; }));
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(cell.at(x, y), Rgb(kBackground)) << x << "," << y;
}

TEST_F(CellPixelTest, BackgroundColourShowsAroundAndThroughTheCells) {
    ShowInCellOne(SolidPicture(kRed));
    EXPECT_EQ(InnerPixel(0, 0), Rgb(kBackground));
    EXPECT_EQ(InnerPixel(61, 30), Rgb(kBackground));
    EXPECT_EQ(CellPixel(1, 0, 54), Rgb(kBackground));
    EXPECT_EQ(CellPixel(1, 27, 27), Rgb(kRed));
    frmGlyphora->sbTranslation->SetColor(clWindow);
    EXPECT_EQ(CellPixel(1, 0, 54), Rgb(clWindow));
    EXPECT_EQ(InnerPixel(61, 30), Rgb(clWindow));
}

TEST_F(CellPixelTest, LargePictureKeepsEveryOtherRowAndColumn) {
    // Blue where both x and y are even, yellow elsewhere; the bottom-left pixel (0, 109) is
    // yellow, so exactly the kept pixels are opaque.
    const graphics::Image cell = ShowInCellOne(makePicture(
        110, 110, [](int x, int y) { return x % 2 == 0 && y % 2 == 0 ? kBlue : kYellow; }));
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(cell.at(x, y), Rgb(kBlue)) << x << "," << y;
}

TEST_F(CellPixelTest, SmallPictureIsStretchedToTheWholeSquareNotCentred) {
    // 20 x 30 in four quarters: red top left, blue top right, green (transparent, it is the
    // bottom-left colour) bottom left, yellow bottom right.
    const graphics::Image cell = ShowInCellOne(makePicture(20, 30, [](int x, int y) {
        return y < 15 ? (x < 10 ? kRed : kBlue) : (x < 10 ? kGreen : kYellow);
    }));
    // Column 27 takes source column 9, 28 takes 10; row 27 takes source row 14, 28 takes 15.
    EXPECT_EQ(cell.at(0, 0), Rgb(kRed));
    EXPECT_EQ(cell.at(27, 27), Rgb(kRed));
    EXPECT_EQ(cell.at(28, 27), Rgb(kBlue));
    EXPECT_EQ(cell.at(54, 0), Rgb(kBlue));
    EXPECT_EQ(cell.at(27, 28), Rgb(kBackground));
    EXPECT_EQ(cell.at(0, 54), Rgb(kBackground));
    EXPECT_EQ(cell.at(28, 28), Rgb(kYellow));
    EXPECT_EQ(cell.at(54, 54), Rgb(kYellow));
}

TEST_F(CellPixelTest, OneBitPictureIsTransparentInWhiteWhateverItsBottomLeftPixel) {
    // Left half white, right half black; the bottom-left pixel is white here, so a reader
    // taking that pixel would agree: flip it to black to tell the rules apart.
    const graphics::Image cell = ShowInCellOne(makePicture(8, 8,
                                                           [](int x, int y) {
                                                               if (x == 0 && y == 7)
                                                                   return kBlack;
                                                               return x < 4 ? kWhite : kBlack;
                                                           }),
                                               BmpForm(1));
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x) {
            const bool blackSource = (x * 8 / 55 >= 4) || (x * 8 / 55 == 0 && y * 8 / 55 == 7);
            ASSERT_EQ(cell.at(x, y), blackSource ? Rgb(kBlack) : Rgb(kBackground)) << x << "," << y;
        }
}

TEST_F(CellPixelTest, CellsDrawTheSameOnEveryRepaint) {
    const graphics::Image first = ShowInCellOne(makePicture(
        33, 17, [](int x, int y) { return rgb(std::uint8_t(x * 7), std::uint8_t(y * 13), 77); }));
    const graphics::Image again = CellImage(1);
    EXPECT_EQ(first, again);
    // The cell keeps only what it draws.
    const TBitmap* bitmap = frmGlyphora->imgCells[1]->Picture()->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 55);
    EXPECT_EQ(bitmap->Height(), 55);
}

TEST_F(CellPixelTest, PictureAreaHasATwoPixelSunkenBorder) {
    const graphics::Image image = Grab();
    // Darker above and left, lighter below and right.
    EXPECT_EQ(image.at(100, 0), Rgb(clBtnShadow));
    EXPECT_EQ(image.at(0, 100), Rgb(clBtnShadow));
    EXPECT_EQ(image.at(100, 1), Rgb(cl3DDkShadow));
    EXPECT_EQ(image.at(1, 100), Rgb(cl3DDkShadow));
    EXPECT_EQ(image.at(100, 248), Rgb(clBtnHighlight));
    EXPECT_EQ(image.at(610, 100), Rgb(clBtnHighlight));
    EXPECT_EQ(image.at(100, 247), Rgb(cl3DLight));
    EXPECT_EQ(image.at(609, 100), Rgb(cl3DLight));
    EXPECT_EQ(image.at(2, 2), Rgb(kBackground));
    EXPECT_EQ(image.at(608, 246), Rgb(kBackground));
}

TEST_F(CellPixelTest, FailedLoadKeepsTheCellsPicture) {
    ShowInCellOne(SolidPicture(kRed));
    dir.write("img/P.bmp", std::string("BMbroken"));
    frmGlyphora->txtText->SetText("PP");
    EXPECT_EQ(errors, std::vector<std::string>{"Stream read error."});
    EXPECT_EQ(CellPixel(1), Rgb(kRed));
    EXPECT_EQ(CellPixel(2), Rgb(kBlankColour));
}

} // namespace
} // namespace glyphora::test
