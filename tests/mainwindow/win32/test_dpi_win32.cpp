// The window on a screen of another scale: WM_DPICHANGED as Windows sends it when the window
// moves to a screen of other pixels per inch. The window takes the rectangle proposed with it,
// lays itself out by the rule of its creation (the font for the new pixels per inch, the design
// scaled by that font's text height), and draws each cell from its picture read at the new
// size.
#include "window_fixture.h"

#include "graphics/bmp_reader.h"
#include "graphics/scale.h"
#include "toolkit/win32/native.h"

#include <windows.h>

#include <vector>

// The system's header names its window maker CreateWindow, as the fixture names its own.
#undef CreateWindow

namespace glyphora::test {
namespace {

constexpr int kDesignPixelsPerInch = 96;

struct Laid {
    TControl* control;
    TRect bounds;
};

// Every control of the form with its bounds, the controls that an alignment places left out:
// those follow the client area that the proposed rectangle leaves.
std::vector<Laid> PlacedControls(const TWinControl* parent) {
    std::vector<Laid> laid;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c->Align() == alNone)
            laid.push_back({c, c->BoundsRect()});
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            const std::vector<Laid> inner = PlacedControls(w);
            laid.insert(laid.end(), inner.begin(), inner.end());
        }
    }
    return laid;
}

TRect Scaled(const TRect& r, int m, int d) {
    return {ScaleValue(r.Left, m, d), ScaleValue(r.Top, m, d), ScaleValue(r.Right, m, d),
            ScaleValue(r.Bottom, m, d)};
}

// Stripes one pixel wide, 13 pixels square: read straight to a cell's size at 144 pixels per
// inch they differ from the same picture read at the cell's designed size and stretched again.
graphics::Bitmap Stripes() {
    graphics::Bitmap picture;
    picture.width = picture.height = 13;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            picture.pixels.push_back(x % 2 ? rgb(200, 40, 40) : rgb(40, 40, 200));
    picture.pixels[12 * 13] = kKey;
    return picture;
}

class DpiTest : public WindowTest {
protected:
    HWND Window() const { return detail::HandleOf(frmGlyphora); }

    void SendDpiChanged(int pixelsPerInch, RECT suggested) {
        SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(pixelsPerInch, pixelsPerInch),
                     LPARAM(&suggested));
    }

    RECT FrameRect() const {
        RECT r;
        GetWindowRect(Window(), &r);
        return r;
    }
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DpiTest, ANewScaleLaysTheWindowOutByItsCreationRuleInTheProposedRectangle) {
    WriteBlank();
    CreateWindow();
    // The prefix's screen has the designed pixels per inch and the font its text height.
    ASSERT_EQ(frmGlyphora->FontTextHeight(), frmGlyphora->DesignTextHeight());
    const std::vector<Laid> designed = PlacedControls(frmGlyphora);
    ASSERT_GE(designed.size(), 40u);
    const int designedFont = frmGlyphora->Font().Height;
    const RECT designedFrame = FrameRect();
    const TSize designedClient{frmGlyphora->ClientWidth(), frmGlyphora->ClientHeight()};

    for (int ppi : {120, 144, 192}) {
        SCOPED_TRACE(ppi);
        const RECT proposed{40, 30, 40 + 611 * ppi / 96 + 20, 30 + 273 * ppi / 96 + 45};
        SendDpiChanged(ppi, proposed);
        EXPECT_TRUE(SameRect(FrameRect(), proposed));
        EXPECT_EQ(frmGlyphora->Font().Height, ScaleValue(designedFont, ppi, kDesignPixelsPerInch));
        const int textHeight = frmGlyphora->FontTextHeight();
        EXPECT_GT(textHeight, frmGlyphora->DesignTextHeight());
        for (const Laid& laid : designed)
            EXPECT_EQ(laid.control->BoundsRect(),
                      Scaled(laid.bounds, textHeight, frmGlyphora->DesignTextHeight()));
        // The picture area keeps its designed share of the height.
        EXPECT_EQ(frmGlyphora->sbTranslation->Height(),
                  ScaleValue(249, textHeight, frmGlyphora->DesignTextHeight()));
    }

    // Back on the first screen, every edge is where it was: no rounding has added up.
    SendDpiChanged(kDesignPixelsPerInch, designedFrame);
    EXPECT_TRUE(SameRect(FrameRect(), designedFrame));
    EXPECT_EQ(frmGlyphora->Font().Height, designedFont);
    for (const Laid& laid : designed)
        EXPECT_EQ(laid.control->BoundsRect(), laid.bounds);
    EXPECT_EQ(frmGlyphora->ClientWidth(), designedClient.Width);
    EXPECT_EQ(frmGlyphora->ClientHeight(), designedClient.Height);
}

TEST_F(DpiTest, ACellOnANewScaleIsDrawnFromItsPictureReadAtTheNewSize) {
    WriteBlank();
    WritePicture("A.bmp", Stripes());
    CreateWindow();
    frmGlyphora->txtText->SetText("A");
    const RECT frame = FrameRect();
    SendDpiChanged(144, {frame.left, frame.top, frame.left + 940, frame.top + 430});

    const TImage* cell = frmGlyphora->imgCells[1];
    ASSERT_GT(cell->Width(), 55);
    const std::string file = ImgFolder() + "A.bmp";
    const graphics::Image expected = graphics::keyTransparent(
        graphics::loadBmpFileStretched(file, cell->Width(), cell->Height()));
    // The stretch of the cell as it was would show other stripes.
    ASSERT_NE(
        graphics::keyTransparent(graphics::stretch(graphics::loadBmpFileStretched(file, 55, 55),
                                                   cell->Width(), cell->Height()))
            .pixels,
        expected.pixels);
    EXPECT_EQ(cell->DrawnImage().pixels, expected.pixels);
    // A cell past the text shows the blank picture read at the new size too.
    const TImage* blank = frmGlyphora->imgCells[2];
    EXPECT_EQ(
        blank->DrawnImage().pixels,
        graphics::keyTransparent(graphics::loadBmpFileStretched(ImgFolder() + "blank.bmp",
                                                                blank->Width(), blank->Height()))
            .pixels);
}

} // namespace
} // namespace glyphora::test
