// The main window as built: its components, layout, start-up, mouse routing and context menus.
#include "app/startup.h"
#include "core/errors.h"
#include "window_fixture.h"

#include "toolkit/qt/native.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

namespace glyphora::test {
namespace {

// Puts frmGlyphora on a real Qt application and compares geometry, fonts, cell colours and
// delivered events with fixed numbers. The fixtures build on WindowTest and differ in how far they
// go: the layout one writes the blank picture and creates the window, the start-up one leaves both
// to its tests, and the mouse one also waits for exposure and wraps the double-click handlers.
// Pictures have to be on disk before the window is created, because creation loads the blank one.
// Mouse events enter at the native window handle, so Qt itself picks the receiving widget.
// Messages of reported exceptions collect in the shared errors list.
class LayoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
    }
};

// The expected order is the area, cells 1 to 10, the text box, cells 11 to 40 and eight more
// components: 1 + 10 + 1 + 30 + 8 = 50 names. Comparing whole vectors catches a missing, extra or
// moved component at once.
TEST_F(LayoutTest, HoldsEveryComponentInTheDescriptionsOrder) {
    std::vector<std::string> expected = {"sbTranslation"};
    for (int k = 1; k <= 10; ++k)
        expected.push_back("img" + std::to_string(k));
    expected.push_back("txtText");
    for (int k = 11; k <= 40; ++k)
        expected.push_back("img" + std::to_string(k));
    // CopyTranslation1 is last here but second in the popup menu: component order and menu order
    // are independent.
    for (const char* name : {"ColorDialog1", "SaveDialog1", "FormStorage1", "PopupMenu1",
                             "SaveTranslation1", "N1", "ChangeBGColor1", "CopyTranslation1"})
        expected.push_back(name);
    std::vector<std::string> names;
    for (int i = 0; i < frmGlyphora->ComponentCount(); ++i)
        names.push_back(frmGlyphora->Components(i)->Name());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(frmGlyphora->Name(), "frmGlyphora");
    // Lookup by name ignores case, so the upper-case spelling still finds txtText.
    EXPECT_EQ(frmGlyphora->FindComponent("TXTTEXT"), frmGlyphora->txtText);
}

// The table is indexed from 1, which lets the cell number serve as both the index and the number
// in the component's name.
TEST_F(LayoutTest, CellTableIsTheCellsInReadingOrder) {
    for (int k = 1; k <= 40; ++k) {
        ASSERT_NE(frmGlyphora->imgCells[k], nullptr);
        EXPECT_EQ(frmGlyphora->imgCells[k]->Name(), "img" + std::to_string(k));
        EXPECT_EQ(frmGlyphora->imgCells[k], frmGlyphora->FindComponent("img" + std::to_string(k)));
    }
}

TEST_F(LayoutTest, WindowHasItsDesignedFixedSizeAndPlace) {
    QWidget* w = detail::WidgetOf(frmGlyphora);
    EXPECT_EQ(frmGlyphora->Caption(), "Glyphora");
    EXPECT_EQ(w->windowTitle(), "Glyphora");
    EXPECT_EQ(w->size(), QSize(611, 273));
    // Equal minimum and maximum sizes are what stop the user from resizing the window; the current
    // size alone would not prove that.
    EXPECT_EQ(w->minimumSize(), QSize(611, 273));
    EXPECT_EQ(w->maximumSize(), QSize(611, 273));
    EXPECT_EQ(frmGlyphora->Left(), 380);
    EXPECT_EQ(frmGlyphora->Top(), 349);
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(LayoutTest, PictureAreaCellsAndTextBoxStandWhereDesigned) {
    // The client widget sits inside a 2-pixel frame: 611 - 2 * 2 = 607 wide and 249 - 2 * 2 = 245
    // high.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->sbTranslation)->geometry(), QRect(0, 0, 611, 249));
    EXPECT_EQ(detail::ClientWidgetOf(frmGlyphora->sbTranslation)->geometry(),
              QRect(2, 2, 607, 245));
    QWidget* area = detail::WidgetOf(frmGlyphora->sbTranslation);
    for (int k = 1; k <= 40; ++k) {
        QWidget* cell = detail::WidgetOf(frmGlyphora->imgCells[k]);
        // Cell geometry is relative to the inner client widget, so mapping to the outer area adds
        // the frame: cell 1 at (4, 5) maps to (6, 7).
        EXPECT_EQ(cell->geometry(), QRect(ToQPoint(CellOrigin(k)), QSize(55, 55))) << "cell " << k;
        EXPECT_EQ(cell->mapTo(area, QPoint(0, 0)), ToQPoint(CellOrigin(k)) + QPoint(2, 2))
            << "cell " << k;
    }
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 to reach the edge just
    // past it: cell 10 covers x 548 to 602.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[10])->geometry().right() + 1, 603);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[40])->geometry().bottom() + 1, 236);
    // The box takes the strip left below the area, down to the window's bottom: 249 + 24 = 273.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->geometry(), QRect(0, 249, 611, 24));
    EXPECT_EQ(frmGlyphora->txtText->Align(), alClient);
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
    // With no menu of its own, the box keeps Qt's standard edit menu, which
    // TextBoxKeepsTheStandardEditMenu checks.
    EXPECT_EQ(frmGlyphora->txtText->PopupMenu(), nullptr);
    EXPECT_EQ(frmGlyphora->txtText->CharCase(), ecUpperCase);
    // The limit equals the number of cells, one character for each.
    EXPECT_EQ(frmGlyphora->txtText->MaxLength(), 40);
    // These are 38 characters, so cells 39 and 40 stay blank. With ten cells to a row, the runs of
    // spaces put BY in cells 15 and 16, TALVEN in 23 to 28 and DESIGN in 33 to 38.
    EXPECT_EQ(frmGlyphora->txtText->Text(), "TRANSLATOR    BY      TALVEN    DESIGN");
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    EXPECT_EQ(frmGlyphora->ColorDialog1->Color, clBlack);
    EXPECT_TRUE(frmGlyphora->ColorDialog1->CustomColors.empty());
    EXPECT_EQ(frmGlyphora->SaveDialog1->Filter, "Bitmap Files|*.bmp");
    EXPECT_EQ(frmGlyphora->SaveDialog1->DefaultExt, ".bmp");
    EXPECT_EQ(frmGlyphora->SaveDialog1->FilterIndex, 1);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(frmGlyphora->SaveDialog1->Options, (TOpenOptions{ofOverwritePrompt, ofHideReadOnly}));
    EXPECT_TRUE(frmGlyphora->SaveDialog1->FileName.empty());
}

// The three items of the design keep their captions and their order; Copy Translation joins
// Save Translation above the line.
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
    };
    const TPopupMenu* menu = frmGlyphora->PopupMenu1;
    // A wrong count ends the test here, before Items(i) is asked for an index that may not exist.
    ASSERT_EQ(menu->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const Item& e = expected[i];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(menu->Items(i), e.item);
        EXPECT_EQ(e.item->Caption(), e.caption);
        EXPECT_EQ(ShortCutToText(e.item->ShortCut()), e.shortCut);
        // Ties the two together: a real item must have a handler and the separator must have none.
        EXPECT_EQ(bool(e.item->OnClick), !e.item->IsLine());
    }
}

TEST_F(LayoutTest, WindowFontIsTheDesignedOneAtItsDesignedTextHeight) {
    // QFont reports the family that was asked for, even where the machine lacks it. QFontInfo
    // reports the font in use, which is why the failure message of the height check prints that
    // one.
    const QFont font = detail::WidgetOf(frmGlyphora)->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->font().pixelSize(), 11);
    // The machine's fallback for that family must draw it 13 pixels high, or every position
    // would be scaled.
    EXPECT_EQ(frmGlyphora->FontTextHeight(), 13) << QFontInfo(font).family().toStdString();
}

// Edges are scaled and rounded one by one, and sizes follow as their difference. For cell 12, y 63
// becomes 77.54 and rounds to 78, and 118 becomes 145.23 and rounds to 145, so it is 67 high
// although it is 68 wide (80 to 148). Scaling the height itself, 55 * 16 / 13 = 67.69, would give
// 68.
TEST_F(LayoutTest, ScalingMovesEveryEdgeToTheNearestPixel) {
    frmGlyphora->ScaleBy(16, 13);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora)->size(), QSize(752, 336));
    EXPECT_EQ(frmGlyphora->Font().Height, -14);
    // 249 * 16 / 13 = 306.46 rounds to 306. The text box starts at that same edge and reaches 336,
    // which makes it 30 high.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->sbTranslation)->geometry(), QRect(0, 0, 752, 306));
    // Column 2 runs from 65 to 120, row 2 from 63 to 118.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[12])->geometry(), QRect(80, 78, 68, 67));
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->geometry(), QRect(0, 306, 752, 30));
}

// ---- start-up ----

class StartupTest : public WindowTest {};

// Creation has to load the blank picture but leave the default text undrawn. The picture for T is
// on disk, so an early render would show up in cell 1.
TEST_F(StartupTest, WindowCreationRendersNothingAndLeavesEveryCellBlank) {
    WriteBlank();
    for (char c : std::string("TRANSLOBYDEIG"))
        WriteLetter(c);
    // Created, not yet shown: showing is when the stored settings would come back.
    Application->CreateForm(frmGlyphora);
    EXPECT_TRUE(errors.empty());
    for (Pixel centre : CellCentres())
        EXPECT_EQ(centre, Rgb(kBlankColour));
}

// One missing file must be reported once, not once per cell, and must not keep the window from
// being created.
TEST_F(StartupTest, NoPictureFolderGivesOneErrorAndFortyEmptyCells) {
    Application->CreateForm(frmGlyphora);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot open file " + dir.folder() + "img/blank.bmp.");
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(frmGlyphora->imgCells[k]->Picture()->Bitmap(), nullptr) << "cell " << k;
    // The window opens all the same; rendering the text adds error boxes of its own.
    frmGlyphora->Show();
    EXPECT_TRUE(frmGlyphora->Showing());
    // The cells are transparent and hold no bitmap, so the area's new colour has to show through
    // at all forty centres.
    frmGlyphora->sbTranslation->SetColor(kBackground);
    for (Pixel centre : CellCentres())
        EXPECT_EQ(centre, Rgb(kBackground));
}

TEST_F(StartupTest, ABrokenBlankPictureIsReportedAtCellOne) {
    // The file exists and is long enough for a header, so it is the content that gets rejected,
    // with a different message from the one for a missing file.
    dir.write("img/blank.bmp", std::string("plain text, longer than a file header"));
    Application->CreateForm(frmGlyphora);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bitmap image is not valid.");
}

TEST_F(StartupTest, StartShowsTheWindowAndRendersTheDefaultTextOnce) {
    WriteBlank();
    for (char c : std::string("TRANSLOBYVEDIG"))
        WriteLetter(c);
    // Runs the program's own start-up instead of the fixture's CreateWindow(), so the title, main
    // form, version and icon checked below come from that code.
    StartGlyphora();
    ASSERT_NE(frmGlyphora, nullptr);
    EXPECT_EQ(Application->Title(), "Glyphora");
    EXPECT_EQ(Application->MainForm(), frmGlyphora);
    EXPECT_TRUE(frmGlyphora->Showing());
    EXPECT_TRUE(errors.empty());
    const std::string text = "TRANSLATOR    BY      TALVEN    DESIGN";
    const std::vector<Pixel> centres = CellCentres();
    for (int k = 1; k <= 40; ++k) {
        // Cells count from 1 and string positions from 0: cell 23 shows text[22], the T of TALVEN.
        // Cells past the end of the text are expected blank, like spaces.
        const char c = k <= int(text.size()) ? text[std::size_t(k - 1)] : ' ';
        EXPECT_EQ(centres[std::size_t(k - 1)], c == ' ' ? Rgb(kBlankColour) : Rgb(LetterColour(c)))
            << "cell " << k;
    }
    EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.8");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // QIcon may return a smaller pixmap than requested, so this shows that a full 32 by 32 image
    // is available.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

// Calls the handler directly, with a null sender. An empty box receives the default text and cell
// 1 shows T; a box holding AT keeps it and cell 1 shows A.
TEST_F(StartupTest, RestoreHandlerPutsTheDefaultTextIntoAnEmptyBoxAndRendersInAnyCase) {
    WriteBlank();
    WriteLetter('T');
    WriteLetter('A');
    CreateWindow();
    CountRenders();
    frmGlyphora->txtText->SetText("");
    EXPECT_EQ(renders, 1);
    frmGlyphora->FormStorage1RestorePlacement(nullptr);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "TRANSLATOR    BY      TALVEN    DESIGN");
    // Once for the default text, once more for the handler's own render.
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('T')));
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
        // Events are sent to the native window, so it has to be on screen first. A fatal failure
        // in SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detail::WidgetOf(frmGlyphora)));
        // Wraps a control's OnDblClick. The old handler is copied before it is replaced, so the
        // new one can note the sender and still run the normal action.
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
    void DoubleClickInner(int x, int y) {
        // Adds the 2-pixel frame to get window coordinates: inner (4, 5), the first pixel of cell
        // 1, is (6, 7) in the window.
        QTest::mouseDClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::LeftButton, {},
                           QPoint(x + 2, y + 2));
    }
    // Senders in order of arrival. A test that assigns its own OnDblClick replaces the recorder,
    // and such clicks no longer appear here.
    std::vector<TObject*> hits;
};

struct RouteCase {
    int x, y;
    int cell; // 0: the picture area
};

class DoubleClickRouteTest : public MouseTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DoubleClickRouteTest, GoesToTheCellWithinItsSquareAndToTheAreaElsewhere) {
    const RouteCase c = GetParam();
    DoubleClickInner(c.x, c.y);
    // A click that reached a cell and then also the area behind it would give two hits, so the
    // count matters as much as the receiver.
    ASSERT_EQ(hits.size(), 1u);
    // Both branches of the conditional need a common type; the cast supplies TObject* and the
    // area's pointer converts to it.
    TObject* expected =
        c.cell ? static_cast<TObject*>(frmGlyphora->imgCells[c.cell]) : frmGlyphora->sbTranslation;
    EXPECT_EQ(hits[0], expected);
}

// The points straddle the edges. Cell 1 covers x 4 to 58 and y 5 to 59, so x 3 and 59 or y 4 and
// 60 fall to the area, and x 65 begins cell 2. (602, 235) is the last pixel of cell 40; one step
// right or down misses it. The remaining points lie near the area's corners and in the gaps
// between rows.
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
        // GoogleTest wants unique names of letters, digits and underscores; the case {65, 30, 2}
        // becomes x65_y30_Cell2.
        return "x" + std::to_string(c.x) + "_y" + std::to_string(c.y) + "_" +
               (c.cell ? "Cell" + std::to_string(c.cell) : std::string("Area"));
    });

// x 1 lies on the area's 2-pixel frame, outside the inner widget, and y 260 lies in the text box,
// which starts at 249.
TEST_F(MouseTest, ADoubleClickOnTheBorderOrTheTextBoxReachesNoHandler) {
    QWindow* window = detail::WidgetOf(frmGlyphora)->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(300, 260));
    EXPECT_TRUE(hits.empty());
}

TEST_F(MouseTest, ARightButtonDoubleClickIsNoDoubleClick) {
    // Each right press opens the context menu; close every one as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // With an interval of 0 the timer fires whenever events are processed, including while a menu
    // is open.
    closer.start(0);
    QTest::mouseDClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                       QPoint(30, 30));
    closer.stop();
    EXPECT_TRUE(hits.empty());
}

// Right-clicks at a point of the window and returns what the popup showed; choose names the
// item to pick (empty: close the menu without choosing).
struct PopupSeen {
    // One entry per menu row, top to bottom, with "-" for a separator. shortCuts runs parallel to
    // it and holds an empty string where a row has none.
    QStringList texts;
    QStringList shortCuts;
    QPoint pos;
};

PopupSeen RightClick(QPoint windowPos, const QString& choose = {}) {
    PopupSeen seen;
    // Queued before the click, because the popup is there to inspect only while mouseClick is
    // processing events. The lambda refers to seen and choose, so it must run before this function
    // returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.pos = menu->pos();
        for (QAction* a : menu->actions()) {
            seen.texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // PortableText gives the same spelling on every platform and in every language, so
            // tests can compare with fixed strings.
            seen.shortCuts << a->shortcut().toString(QKeySequence::PortableText);
        }
        // The match is on the full text, ampersand included. All rows are recorded before this
        // loop, so choosing an item cannot change what is returned.
        for (QAction* a : menu->actions())
            if (!choose.isEmpty() && a->text() == choose)
                a->trigger();
        menu->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      windowPos);
    return seen;
}

TEST_F(MouseTest, RightClickOnACellOrTheAreaOpensTheMenuAtTheMouse) {
    // Far enough left that the menu fits at each point on the offscreen screen: Qt moves a menu
    // that would cross the screen's edge.
    frmGlyphora->SetLeft(0);
    // The points are in cell 1, in the gap between columns 1 and 2 (x 59 to 64) and in the gap
    // between rows 1 and 2 (y 60 to 62).
    for (const QPoint inner : {QPoint(30, 30), QPoint(61, 30), QPoint(150, 61)}) {
        const QPoint pos = inner + QPoint(2, 2);
        const PopupSeen seen = RightClick(pos);
        EXPECT_EQ(seen.texts,
                  QStringList({"&Save Translation", "C&opy Translation", "-", "&Change BG Color"}));
        EXPECT_EQ(seen.shortCuts, QStringList({"Ctrl+S", "Ctrl+Shift+C", "", "Ctrl+B"}));
        EXPECT_EQ(seen.pos, detail::WidgetOf(frmGlyphora)->mapToGlobal(pos));
    }
}

TEST_F(MouseTest, ChoosingAnItemRunsItsHandlerAfterTheMenuHasGone) {
    std::vector<std::string> clicked;
    bool menuGoneWhenRun = false;
    for (TMenuItem* item : {frmGlyphora->SaveTranslation1, frmGlyphora->ChangeBGColor1}) {
        TNotifyEvent handler = item->OnClick;
        // handler and item are captured by value because they change with each pass of the loop;
        // the results are captured by reference so that the test can read them.
        item->OnClick = [&, handler, item](TObject* Sender) {
            clicked.push_back(item->Name());
            menuGoneWhenRun = QApplication::activePopupWidget() == nullptr;
            handler(Sender);
        };
    }
    // Window (100, 100) is inner (98, 98), inside cell 12, while (62, 30) is inner (60, 28), on
    // the bare area.
    RightClick(QPoint(100, 100), "&Change BG Color");
    RightClick(QPoint(62, 30), "&Save Translation");
    // Opens and closes the menu without choosing, so clicked must stay at two entries.
    RightClick(QPoint(62, 30));
    EXPECT_EQ(clicked, (std::vector<std::string>{"ChangeBGColor1", "SaveTranslation1"}));
    EXPECT_TRUE(menuGoneWhenRun);
}

TEST_F(MouseTest, AnErrorInAMenuItemsHandlerGoesToTheErrorBox) {
    frmGlyphora->ChangeBGColor1->OnClick = [](TObject*) { throw EFCreateError("/nowhere.bmp"); };
    RightClick(QPoint(100, 100), "&Change BG Color");
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file /nowhere.bmp."});
}

TEST_F(MouseTest, AnErrorInADoubleClickHandlerGoesToTheErrorBox) {
    frmGlyphora->imgCells[1]->OnDblClick = [](TObject*) { throw EWriteError(); };
    // EAbort ends a handler silently: only the write error from the cell may reach the list. x 3
    // in the second click is one pixel left of cell 1, so it goes to this handler.
    frmGlyphora->sbTranslation->OnDblClick = [](TObject*) { throw EAbort(); };
    DoubleClickInner(10, 10);
    DoubleClickInner(3, 10);
    EXPECT_EQ(errors, std::vector<std::string>{"Stream write error."});
}

TEST_F(MouseTest, TextBoxKeepsTheStandardEditMenu) {
    QStringList names;
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        // Qt appends the shortcut to these texts after a tab; keeping the part before it turns
        // "&Paste\tCtrl+V" into "&Paste".
        for (QAction* a : popup->actions())
            names << a->text().section('\t', 0, 0);
        popup->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      QPoint(300, 260));
    EXPECT_TRUE(names.contains("&Paste"));
    EXPECT_TRUE(names.contains("&Copy"));
    EXPECT_TRUE(names.contains("&Undo"));
    EXPECT_FALSE(names.contains("&Save Translation"));
}

} // namespace
} // namespace glyphora::test
