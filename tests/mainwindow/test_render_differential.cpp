// The window's picture area against the renderer's: for the same text, pictures and background,
// the painted area, grabbed, holds exactly the pixels that the renderer composes.
#include "render/translation.h"
#include "window_fixture.h"

#include <cstring>

namespace glyphora::test {
namespace {

class DifferentialTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        // Pictures of odd sizes, each with its key colour scattered inside, so that stretching
        // and keying both show.
        int n = 0;
        for (char c : std::string("ABCXYZ")) {
            ++n;
            const int width = 3 + 4 * n;
            const int height = 70 - 9 * n;
            WritePicture(std::string(1, c) + ".bmp", makePicture(width, height, [&](int x, int y) {
                             if ((x == 0 && y == height - 1) || (x + y) % 5 == 0)
                                 return kKey;
                             return (x / 2 + y) % 2 ? LetterColour(c) : rgb(9, 9, 9);
                         }));
        }
        CreateWindow();
        frmGlyphora->sbTranslation->SetColor(kBackground);
    }

    std::string Folder() const { return ImgFolder(); }

    // What the renderer makes of text, cell by cell.
    render::CellPictures Cells(const std::u32string& text) const {
        render::CellPictures cells;
        const auto paths = render::cellPicturePaths(Folder(), text);
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = render::loadCellPicture(paths[k]);
        return cells;
    }

    graphics::Image Area() const { return frmGlyphora->sbTranslation->PaintedPixels(); }
    graphics::Image Composed(const render::CellPictures& cells) const {
        return render::composeArea(cells, ColorToPixel(frmGlyphora->sbTranslation->Color()));
    }
};

TEST_F(DifferentialTest, PaintedAreaIsTheRenderersComposition) {
    for (const char* text : {"", "A", "ZYX CBA", "AAAAAAAAAAXYZXYZXYZXYZ?BCBCBCBCBCBCBCBCBCB"}) {
        SCOPED_TRACE(text);
        frmGlyphora->txtText->SetText(text);
        ASSERT_TRUE(errors.empty());
        const graphics::Image area = Area();
        ASSERT_EQ(area.width, render::kAreaWidth);
        ASSERT_EQ(area.height, render::kAreaHeight);
        EXPECT_TRUE(area == Composed(Cells(std::u32string(text, text + std::strlen(text)))));
    }
}

TEST_F(DifferentialTest, ABackgroundChangeShowsInBothAlike) {
    frmGlyphora->txtText->SetText("CAB");
    frmGlyphora->sbTranslation->SetColor(clRed);
    EXPECT_TRUE(Area() == Composed(Cells(U"CAB")));
}

TEST_F(DifferentialTest, AFailedRenderLeavesTheCellsFromTheFailingOneOnAsTheyWere) {
    frmGlyphora->txtText->SetText("ABCXYZ");
    const render::CellPictures before = Cells(U"ABCXYZ");
    dir.write("img/Y.bmp", std::string("BM too short"));
    frmGlyphora->txtText->SetText("ZAXY");
    ASSERT_EQ(errors, std::vector<std::string>{"Stream read error."});
    // Cells 1 to 3 show the new text; cell 4, whose picture failed, and every cell after it
    // keep what they showed.
    render::CellPictures expected = before;
    const render::CellPictures now = Cells(U"ZAX");
    for (std::size_t i = 0; i < 3; ++i)
        expected[i] = now[i];
    EXPECT_TRUE(Area() == Composed(expected));
}

} // namespace
} // namespace glyphora::test
