// The background colour where Qt takes part: what setting it repaints, the palette's colours,
// and Qt's own colour dialog with its custom colours.
#include "background_fixture.h"
#include "dialog_driver.h"
#include "graphics/bmp_reader.h"

#include "toolkit/qt/native.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>

namespace glyphora::test {
namespace {

// Counts the paint events of the picture area's inner area and of the cells, and the pictures
// loaded into the cells.
class Repaints : public QObject {
public:
    // Installs itself as event filter on the inner area and on cells 1 to 40, and wraps each
    // picture's OnChange. The filters and handlers all refer to this object, so it must outlive
    // any picture change that follows.
    explicit Repaints(TfrmGlyphora* form) : form_(form) {
        detail::ClientWidgetOf(form->sbTranslation)->installEventFilter(this);
        for (int k = 1; k <= 40; ++k) {
            detail::WidgetOf(form->imgCells[k])->installEventFilter(this);
            TPicture* picture = form->imgCells[k]->Picture();
            auto changed = picture->OnChange;
            // The earlier handler is copied first and called after the count, so the window still
            // reacts to a changed picture as it did before.
            picture->OnChange = [this, changed] {
                ++loads;
                changed();
            };
        }
    }
    // Paints whatever the window has pending, at once.
    void Flush() const { detail::WidgetOf(form_->txtText)->repaint(0, 0, 1, 1); }

    // The tests set area and cells to 0 after a Flush, so that paints left over from showing the
    // window or from an earlier step are not counted.
    int area = 0;
    int cells = 0;
    // Counts from construction on; the tests do not reset it.
    int loads = 0;

protected:
    // Only the inner area and the cells carry this filter, so whatever is not the area counts as a
    // cell. Returning false passes the event on, and the widget still paints.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++(watched == detail::ClientWidgetOf(form_->sbTranslation) ? area : cells);
        return false;
    }

private:
    TfrmGlyphora* form_;
};

// ---- where a double-click goes ----

TEST_F(BackgroundTest, CancelChangesNothingAndRepaintsNothing) {
    // The area gets a colour other than the dialog's black, so that the checks below can tell a
    // kept colour from one taken over from the dialog.
    frmGlyphora->sbTranslation->SetColor(kBackground);
    Repaints repaints(frmGlyphora);
    repaints.Flush();
    repaints.area = repaints.cells = 0;
    answers = {kCancel};
    DoubleClickInner(1, 1);
    repaints.Flush();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), kBackground);
    EXPECT_EQ(frmGlyphora->ColorDialog1->Color, clBlack);
    EXPECT_EQ(repaints.area, 0);
    EXPECT_EQ(repaints.cells, 0);
    EXPECT_TRUE(errors.empty());
}

// ---- setting the area's colour ----

TEST_F(BackgroundTest, AnEqualColourRepaintsNothingAndAnotherRepaintsAreaAndCellsButLoadsNothing) {
    // One answer per double-click: the first sets kBackground before counting starts, the second
    // chooses the same colour again, the third changes it to red.
    answers = {kBackground, kBackground, clRed};
    DoubleClickInner(1, 1);
    Repaints repaints(frmGlyphora);
    repaints.Flush();
    repaints.area = repaints.cells = 0;

    DoubleClickInner(1, 1);
    repaints.Flush();
    EXPECT_EQ(repaints.area, 0);
    EXPECT_EQ(repaints.cells, 0);

    DoubleClickInner(1, 1);
    repaints.Flush();
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), clRed);
    EXPECT_GE(repaints.area, 1);
    // At least one paint for each of the 40 cells. It is a lower bound because Qt may deliver more
    // than one paint event to a widget.
    EXPECT_GE(repaints.cells, 40);
    EXPECT_EQ(repaints.loads, 0);
}

TEST_F(BackgroundTest, TheChosenColourShowsAroundTheCellsThroughThemAndInASavedTranslation) {
    const TColor chosen = RGBColor(200, 30, 90);
    answers = {chosen};
    // This point lies in the gap between cells 1 and 2, where a double-click asks for a colour.
    // The one at (30, 30) further down hits cell 1 and saves instead.
    DoubleClickInner(61, 30);
    detail::WidgetOf(frmGlyphora)->repaint();
    const Pixel shown = Rgb(chosen);
    EXPECT_EQ(InnerPixel(1, 1), shown);     // margin
    EXPECT_EQ(InnerPixel(61, 30), shown);   // gap between cells 1 and 2
    EXPECT_EQ(InnerPixel(300, 240), shown); // below the last row
    EXPECT_EQ(CellPixel(1, 5, 50), shown);  // cell 1's transparent corner
    EXPECT_EQ(CellPixel(4, 5, 50), shown);  // a blank cell's transparent corner
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('T')));
    EXPECT_EQ(CellPixel(4), Rgb(kBlankColour));

    savePath = dir.folder() + "out.bmp";
    DoubleClickInner(30, 30);
    const graphics::Bitmap saved = graphics::loadBmpFile(savePath);
    EXPECT_EQ(saved.at(0, 0), shown);
    EXPECT_EQ(saved.at(61, 30), shown);
    // Counted from the saved picture's corner, this falls in the transparent bottom-left part of
    // cell 1, so the file must hold the new background there too.
    EXPECT_EQ(saved.at(5, 54), shown);
    EXPECT_EQ(saved.at(30, 30), Rgb(LetterColour('T')));
}

// ---- system colours ----

// Sets the application's palette for a test and puts the old one back.
class PaletteScope {
public:
    // The old palette is copied in the initializer list, before the body replaces it; the other
    // way round the destructor would restore the test's own palette.
    explicit PaletteScope(const QPalette& palette) : old_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(old_); }

private:
    QPalette old_;
};

// The area's colour as the window's description gives it, until a colour is restored or chosen.
TEST_F(BackgroundTest, TheWindowColourIsLookedUpInThePaletteEveryTimeTheAreaPaints) {
    // A system colour is stored as an index, here the one for the palette's Base role, and not as
    // an RGB value.
    frmGlyphora->sbTranslation->SetColor(clWindow);
    detail::WidgetOf(frmGlyphora)->repaint();
    EXPECT_EQ(InnerPixel(1, 1),
              QApplication::palette().color(QPalette::Active, QPalette::Base).rgb());

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, QColor(12, 34, 56));
    palette.setColor(QPalette::Button, QColor(65, 43, 21));
    PaletteScope scope(palette);
    // Nothing sets the area's colour again after the palette changed; the repaint alone has to
    // pick up the new Base.
    detail::WidgetOf(frmGlyphora)->repaint();
    EXPECT_EQ(InnerPixel(1, 1), qRgb(12, 34, 56));
    EXPECT_EQ(CellPixel(1, 5, 50), qRgb(12, 34, 56));
    // Painting resolves the colour without writing the result back, otherwise a later palette
    // change would have no effect.
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), clWindow);

    frmGlyphora->sbTranslation->SetColor(clBtnFace);
    detail::WidgetOf(frmGlyphora)->repaint();
    EXPECT_EQ(InnerPixel(1, 1), qRgb(65, 43, 21));
}

TEST(ColorValue, RgbValuesHoldRedInTheLowestByte) {
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(clWhite, 0xFFFFFF);
    EXPECT_EQ(clWindow, TColor(0x80000005u));
    // Red goes into the lowest byte, green into the next and blue above it: 0x12, 0x34 and 0x56
    // make 0x563412. QColor takes the three in the order red, green, blue, so the conversions must
    // not copy the number as it is.
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(RGBColor(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(ColorToRGB(0x563412), 0x563412);
}

TEST(ColorValue, SystemColoursAreThePalettesRolesAndUnknownIndicesBlack) {
    // A system colour with the palette group and role it must be read from.
    struct Case {
        TColor color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // clGrayText is the one entry from the Disabled group. It shares the Text role with
    // clWindowText, so a lookup that ignored the group would fail here.
    const Case kCases[] = {
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clGrayText, QPalette::Disabled, QPalette::Text},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clMenuBar, QPalette::Active, QPalette::Window},
    };
    QPalette palette;
    int shade = 10;
    for (const Case& c : kCases) {
        // Every entry gets a colour of its own, (10, 245, 5), then (30, 225, 15) and so on up to
        // shade 150, so a mixed-up role cannot pass by chance.
        palette.setColor(c.group, c.role, QColor(shade, 255 - shade, shade / 2));
        shade += 20;
    }
    const PaletteScope scope(palette);
    for (const Case& c : kCases) {
        const QColor expected = palette.color(c.group, c.role);
        EXPECT_EQ(ColorToRGB(c.color), FromQColor(expected)) << std::hex << c.color;
        EXPECT_EQ(ToQColor(c.color), expected) << std::hex << c.color;
    }
    // TColor(-1) has all bits set, including the top bit that system colours carry, so it belongs
    // with the unknown indices.
    for (const TColor unknown : {SystemColor(25), SystemColor(31), SystemColor(0xFF), TColor(-1)})
        EXPECT_EQ(ColorToRGB(unknown), clBlack) << std::hex << unknown;
}

// ---- Qt's own colour dialog ----

class RealColorDialogTest : public BackgroundTest {
protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        TColorDialog::SetExecutor({});
    }
    // Compares the whole text, including the ampersand of the shortcut, and gives nullptr if no
    // button matches.
    static QPushButton* Button(QColorDialog* dialog, const QString& text) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // The dialog adds whatever colour is current, so that is set first. A failed ASSERT_NE leaves
    // only this function, not the test that called it.
    static void AddCustom(QColorDialog* dialog, const QColor& color) {
        dialog->setCurrentColor(color);
        QPushButton* add = Button(dialog, "&Add to Custom Colors");
        ASSERT_NE(add, nullptr);
        add->click();
    }
    static void Ok(QColorDialog* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // Reads the slots Qt shares across the process, in order, as opaque values that compare
    // directly with qRgb.
    static std::vector<QRgb> QtCustomColors() {
        std::vector<QRgb> colors;
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            colors.push_back(QColorDialog::customColor(i).rgb());
        return colors;
    }
    ModalWatchdog watchdog;
};

// An empty slot reads as white, and is written out as FFFFFF.
const QRgb kUnset = qRgb(255, 255, 255);

TEST_F(RealColorDialogTest, CustomColoursStartUnsetAreKeptWhenConfirmedAndDroppedOnCancel) {
    // Whatever Qt's process-wide slots hold does not come in.
    QColorDialog::setCustomColor(5, Qt::red);
    std::vector<QRgb> atOpening;
    // The handler is registered before the double-click, because the click does not return until
    // the dialog has closed.
    WhenDialog<QColorDialog>([&](QColorDialog* dialog) {
        EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::black));
        atOpening = QtCustomColors();
        const QRect area = detail::WidgetOf(frmGlyphora)->screen()->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        // Centred across, with a third of the free height above: 600 pixels of height and a frame
        // of 420 leave 60 on top. The lower bound of 0 keeps an oversized frame at the screen's
        // edge.
        EXPECT_EQ(frame.left(), area.left() + std::max((area.width() - frame.width()) / 2, 0));
        EXPECT_EQ(frame.top(), area.top() + std::max((area.height() - frame.height()) / 3, 0));
        AddCustom(dialog, QColor(10, 20, 30));
        // AddCustom has changed the current colour, so the colour to confirm is set after it.
        dialog->setCurrentColor(QColor(200, 100, 50));
        Ok(dialog);
    });
    DoubleClickInner(1, 1);
    EXPECT_EQ(atOpening, std::vector<QRgb>(16, kUnset));
    TColorDialog* colors = frmGlyphora->ColorDialog1;
    EXPECT_EQ(colors->Color, RGBColor(200, 100, 50));
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), RGBColor(200, 100, 50));
    ASSERT_EQ(colors->CustomColors.size(), 16u);
    // Slots 0 to 15 are lettered A to P, and the value is hexadecimal with blue first: (10, 20,
    // 30) is 0A, 14, 1E and becomes 1E140A.
    EXPECT_EQ(colors->CustomColors[0], "ColorA=1E140A");
    EXPECT_EQ(colors->CustomColors[15], "ColorP=FFFFFF");
    const std::vector<std::string> kept = colors->CustomColors;

    // The next opening offers the colour and the slots as confirmed; a cancel drops what was
    // added since it opened.
    WhenDialog<QColorDialog>([&](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(200, 100, 50));
        atOpening = QtCustomColors();
        AddCustom(dialog, QColor(1, 1, 1));
        AddCustom(dialog, QColor(2, 2, 2));
        dialog->reject();
    });
    DoubleClickInner(1, 1);
    std::vector<QRgb> expected(16, kUnset);
    expected[0] = qRgb(10, 20, 30);
    EXPECT_EQ(atOpening, expected);
    EXPECT_EQ(colors->Color, RGBColor(200, 100, 50));
    EXPECT_EQ(colors->CustomColors, kept);
    // The cancel also takes the two added colours out of Qt's own slots, not just out of the
    // dialog component's list.
    EXPECT_EQ(QtCustomColors(), expected);
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), RGBColor(200, 100, 50));
}

TEST_F(RealColorDialogTest, SlotsThatNameNoColourAreUnset) {
    // Only C and E count, the latter in lower-case hex. The others fail in turn: no hex number, a
    // letter past P, no name and value, and a number above FFFFFF.
    frmGlyphora->ColorDialog1->CustomColors = {"ColorC=0000FF", "ColorB=nothex",  "ColorQ=00FF00",
                                               "junk",          "ColorD=1000000", "ColorE=00ff00"};
    std::vector<QRgb> atOpening;
    WhenDialog<QColorDialog>([&](QColorDialog* dialog) {
        atOpening = QtCustomColors();
        dialog->reject();
    });
    frmGlyphora->ChangeBGColor1->Click();
    std::vector<QRgb> expected(16, kUnset);
    // C is the third slot, and 0000FF has its low byte full, which is red.
    expected[2] = qRgb(255, 0, 0);
    expected[4] = qRgb(0, 255, 0);
    EXPECT_EQ(atOpening, expected);
}

TEST_F(RealColorDialogTest, ASystemColourOpensAsItsRgbValue) {
    frmGlyphora->ColorDialog1->Color = clWindow;
    QColor atOpening;
    WhenDialog<QColorDialog>([&](QColorDialog* dialog) {
        atOpening = dialog->currentColor();
        // Confirmed without touching the colour, which still replaces the system colour by the
        // fixed RGB value it had at opening.
        Ok(dialog);
    });
    DoubleClickInner(1, 1);
    const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(atOpening, base);
    EXPECT_EQ(frmGlyphora->ColorDialog1->Color, FromQColor(base));
    EXPECT_FALSE(IsSystemColor(frmGlyphora->sbTranslation->Color()));
}

} // namespace
} // namespace glyphora::test
