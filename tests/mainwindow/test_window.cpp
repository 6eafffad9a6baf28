// The main window as built: its components, start-up and mouse routing.
#include "core/errors.h"
#include "window_fixture.h"

#include <string>

namespace glyphora::test {
namespace {

// Each test starts with a window already shown. The blank picture has to be on disk before the
// window is created, because creation reads it and reports an error if it is missing.
class LayoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
    }
};

// Compares whole name lists, so a missing, extra or moved component fails alike. The list has 52
// names: the picture area, ten cells, the text box, thirty more cells, then ten components for
// dialogs, storage and menu.
TEST_F(LayoutTest, HoldsEveryComponentInTheDescriptionsOrder) {
    std::vector<std::string> expected = {"sbTranslation"};
    for (int k = 1; k <= 10; ++k)
        expected.push_back("img" + std::to_string(k));
    expected.push_back("txtText");
    for (int k = 11; k <= 40; ++k)
        expected.push_back("img" + std::to_string(k));
    for (const char* name :
         {"ColorDialog1", "SaveDialog1", "FormStorage1", "PopupMenu1", "SaveTranslation1", "N1",
          "ChangeBGColor1", "CopyTranslation1", "N2", "Alphabet1"})
        expected.push_back(name);
    std::vector<std::string> names;
    for (int i = 0; i < frmGlyphora->ComponentCount(); ++i)
        names.push_back(frmGlyphora->Components(i)->Name());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(frmGlyphora->Name(), "frmGlyphora");
    // The lookup by name ignores case: the upper-case spelling must find the same object.
    EXPECT_EQ(frmGlyphora->FindComponent("TXTTEXT"), frmGlyphora->txtText);
}

// The table is indexed from 1, so imgCells[k] is the cell named img followed by k. Both the name
// and the pointer are checked, as other tests reach cells through the table alone.
TEST_F(LayoutTest, CellTableIsTheCellsInReadingOrder) {
    for (int k = 1; k <= 40; ++k) {
        ASSERT_NE(frmGlyphora->imgCells[k], nullptr);
        EXPECT_EQ(frmGlyphora->imgCells[k]->Name(), "img" + std::to_string(k));
        EXPECT_EQ(frmGlyphora->imgCells[k], frmGlyphora->FindComponent("img" + std::to_string(k)));
    }
}

TEST_F(LayoutTest, SettingsOfTheComponents) {
    EXPECT_EQ(frmGlyphora->sbTranslation->Color(), clWindow);
    EXPECT_EQ(frmGlyphora->Color(), clBtnFace);
    EXPECT_FALSE(frmGlyphora->sbTranslation->TabStop());
    for (int k = 1; k <= 40; ++k) {
        const TImage* cell = frmGlyphora->imgCells[k];
        EXPECT_TRUE(cell->Stretch() && cell->Center() && cell->Transparent() &&
                    cell->IncrementalDisplay());
        EXPECT_EQ(cell->PopupMenu(), frmGlyphora->PopupMenu1);
    }
    EXPECT_EQ(frmGlyphora->sbTranslation->PopupMenu(), frmGlyphora->PopupMenu1);
    EXPECT_EQ(frmGlyphora->txtText->PopupMenu(), nullptr);
    EXPECT_EQ(frmGlyphora->txtText->CharCase(), ecUpperCase);
    // The limit equals the number of cells, so that every character the box accepts has a cell to
    // show it.
    EXPECT_EQ(frmGlyphora->txtText->MaxLength(), 40);
    // The default text is 38 characters long, and its runs of spaces centre each word in a row of
    // ten cells: TRANSLATOR takes cells 1 to 10, BY 15 and 16, TALVEN 23 to 28, DESIGN 33 to 38.
    EXPECT_EQ(frmGlyphora->txtText->Text(), "TRANSLATOR    BY      TALVEN    DESIGN");
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    EXPECT_EQ(frmGlyphora->ColorDialog1->Color, clBlack);
    EXPECT_TRUE(frmGlyphora->ColorDialog1->CustomColors.empty());
    EXPECT_EQ(frmGlyphora->SaveDialog1->Filter, "Bitmap Files|*.bmp|PNG image (*.png)|*.png");
    EXPECT_EQ(frmGlyphora->SaveDialog1->DefaultExt, ".bmp");
    EXPECT_EQ(frmGlyphora->SaveDialog1->FilterIndex, 1);
    EXPECT_EQ(frmGlyphora->SaveDialog1->Options, (TOpenOptions{ofOverwritePrompt, ofHideReadOnly}));
    EXPECT_TRUE(frmGlyphora->SaveDialog1->FileName.empty());
}

// The three items of the design keep their captions and their order; Copy Translation joins
// Save Translation above the line, and the Alphabet submenu comes last, below a line of its own.
TEST_F(LayoutTest, PopupMenuHoldsItsItemsWithTheirShortCuts) {
    struct Item {
        TMenuItem* item;
        const char* caption;
        const char* shortCut;
    };
    const Item expected[] = {
        {frmGlyphora->SaveTranslation1, "&Save Translation", "Ctrl+S"},
        {frmGlyphora->CopyTranslation1, "C&opy Translation", "Ctrl+Shift+C"},
        {frmGlyphora->N1, "-", ""},
        {frmGlyphora->ChangeBGColor1, "&Change BG Color", "Ctrl+B"},
        {frmGlyphora->N2, "-", ""},
        {frmGlyphora->Alphabet1, "&Alphabet", ""},
    };
    const TPopupMenu* menu = frmGlyphora->PopupMenu1;
    // Stops the test on a wrong count, since the loop below reads the menu by index up to 5.
    ASSERT_EQ(menu->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const Item& e = expected[i];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(menu->Items(i), e.item);
        EXPECT_EQ(e.item->Caption(), e.caption);
        // An item without a shortcut must give an empty text, as both lines and the submenu do.
        EXPECT_EQ(ShortCutToText(e.item->ShortCut()), e.shortCut);
        // The submenu's items are clicked, not the item that opens it.
        EXPECT_EQ(bool(e.item->OnClick), !e.item->IsLine() && e.item != frmGlyphora->Alphabet1);
    }
}

// ---- start-up ----

class StartupTest : public WindowTest {};

// Creates the form directly, without writing any picture first. The missing blank picture must be
// reported once, not once for each of the forty cells.
TEST_F(StartupTest, NoPictureFolderGivesOneErrorAndFortyEmptyCells) {
    Application->CreateForm(frmGlyphora);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot open file " + ImgFolder() + "blank.bmp.");
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(frmGlyphora->imgCells[k]->Picture()->Bitmap(), nullptr) << "cell " << k;
    // The window opens all the same; rendering the text adds error boxes of its own.
    frmGlyphora->Show();
    EXPECT_TRUE(frmGlyphora->Showing());
    // Gives the area a known colour, so that a cell that draws nothing is recognised by the
    // background showing through at its centre.
    frmGlyphora->sbTranslation->SetColor(kBackground);
    for (Pixel centre : CellCentres())
        EXPECT_EQ(centre, Rgb(kBackground));
}

TEST_F(StartupTest, ABrokenBlankPictureIsReportedAtCellOne) {
    // These 37 bytes are more than the 14 of a BMP file header, so the file is not merely too
    // short to hold one; what is wrong is its content.
    dir.write("img/blank.bmp", std::string("plain text, longer than a file header"));
    Application->CreateForm(frmGlyphora);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bitmap image is not valid.");
}

TEST_F(StartupTest, RestoreHandlerPutsTheDefaultTextIntoAnEmptyBoxAndRendersInAnyCase) {
    WriteBlank();
    // Only T and A get pictures: they are the first letters of the default text and of "AT", and
    // the test looks at cell 1 alone.
    WriteLetter('T');
    WriteLetter('A');
    CreateWindow();
    // Counting begins after the window is shown and covers calls of the text box's OnChange.
    // Emptying the box brings the count to 1, and the restore handler may add just one more.
    CountRenders();
    frmGlyphora->txtText->SetText("");
    EXPECT_EQ(renders, 1);
    frmGlyphora->FormStorage1RestorePlacement(nullptr);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "TRANSLATOR    BY      TALVEN    DESIGN");
    // Once for the default text, once more for the handler's own render.
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('T')));
    // A box that already holds text must keep it when the handler runs; the default is for an
    // empty box only.
    frmGlyphora->txtText->SetText("AT");
    renders = 0;
    frmGlyphora->FormStorage1RestorePlacement(nullptr);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AT");
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('A')));
}

// ---- mouse ----

class MouseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
        ASSERT_TRUE(ui::Activate(frmGlyphora));
        // Wraps a control's double-click handler so that the sender is noted and the handler still
        // runs. The old handler is copied before the replacement; reading it from the control
        // inside the lambda would make it call itself without end.
        auto record = [this](TControl* control) {
            TNotifyEvent handler = control->OnDblClick;
            control->OnDblClick = [this, handler](TObject* Sender) {
                hits.push_back(Sender);
                handler(Sender);
            };
        };
        record(frmGlyphora->sbTranslation);
        for (int k = 1; k <= 40; ++k)
            record(frmGlyphora->imgCells[k]);
    }
    // Double-clicks at a point in the picture area's inner coordinates.
    void DoubleClickInner(int x, int y) { ui::DoubleClick(frmGlyphora, {x + 2, y + 2}); }
    // Senders in the order of the clicks. The pointers belong to the form and are compared, not
    // freed.
    std::vector<TObject*> hits;
};

// A point in the picture area's inner coordinates, before the border is added, and the control
// expected to receive the click.
struct RouteCase {
    int x, y;
    int cell; // 0: the picture area
};

class DoubleClickRouteTest : public MouseTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DoubleClickRouteTest, GoesToTheCellWithinItsSquareAndToTheAreaElsewhere) {
    const RouteCase c = GetParam();
    DoubleClickInner(c.x, c.y);
    // Exactly one hit also shows that a click on a cell is not passed on to the area behind it.
    ASSERT_EQ(hits.size(), 1u);
    // The cast gives both branches a common type, as a cell and the picture area are different
    // classes.
    TObject* expected =
        c.cell ? static_cast<TObject*>(frmGlyphora->imgCells[c.cell]) : frmGlyphora->sbTranslation;
    EXPECT_EQ(hits[0], expected);
}

// Cells are 55 pixels square. Cell 1 starts at (4, 5), so it covers x 4 to 58 and y 5 to 59: 58
// still hits it, while 3 and 59 miss. Cell 2 starts at x 65, and cell 40 ends at (602, 235). The
// points (300, 61) and (251, 121) lie in gaps between rows.
INSTANTIATE_TEST_SUITE_P(
    Points, DoubleClickRouteTest,
    ::testing::Values(RouteCase{4, 5, 1}, RouteCase{58, 5, 1}, RouteCase{4, 59, 1},
                      RouteCase{58, 59, 1}, RouteCase{30, 30, 1}, RouteCase{3, 30, 0},
                      RouteCase{59, 30, 0}, RouteCase{30, 4, 0}, RouteCase{30, 60, 0},
                      RouteCase{64, 30, 0}, RouteCase{65, 30, 2}, RouteCase{602, 235, 40},
                      RouteCase{603, 235, 0}, RouteCase{602, 236, 0}, RouteCase{0, 0, 0},
                      RouteCase{604, 242, 0}, RouteCase{300, 61, 0}, RouteCase{251, 121, 0}),
    [](const auto& info) {
        const RouteCase& c = info.param;
        // Uses only letters, digits and underscores, as GoogleTest requires of test names, for
        // example x4_y5_Cell1. The coordinates keep the names distinct.
        return "x" + std::to_string(c.x) + "_y" + std::to_string(c.y) + "_" +
               (c.cell ? "Cell" + std::to_string(c.cell) : std::string("Area"));
    });

TEST_F(MouseTest, ADoubleClickOnTheBorderOrTheTextBoxReachesNoHandler) {
    // These are window coordinates without the border offset: x 1 falls on the area's two-pixel
    // border, and y 260 lies below the area, in the text box.
    ui::DoubleClick(frmGlyphora, {1, 100});
    ui::DoubleClick(frmGlyphora, {300, 260});
    EXPECT_TRUE(hits.empty());
}

TEST_F(MouseTest, AnErrorInADoubleClickHandlerGoesToTheErrorBox) {
    // Both handlers replace the recording ones. (10, 10) lies in cell 1 and (3, 10) just left of
    // it, so each click reaches one of them. EAbort ends its handler silently, which leaves only
    // the write error's message.
    frmGlyphora->imgCells[1]->OnDblClick = [](TObject*) { throw EWriteError(); };
    frmGlyphora->sbTranslation->OnDblClick = [](TObject*) { throw EAbort(); };
    DoubleClickInner(10, 10);
    DoubleClickInner(3, 10);
    EXPECT_EQ(errors, std::vector<std::string>{"Stream write error."});
}

} // namespace
} // namespace glyphora::test
