// The main window as Qt shows it: its native layout, frame and font, the program's icon and
// version, and its context menus.
#include "app/startup.h"
#include "core/errors.h"
#include "support/bmp_fixture.h"
#include "window_fixture.h"

#include "toolkit/qt/native.h"

#include <QActionGroup>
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

// Reads the window through its Qt widgets: native geometry and flags, fonts, the application's
// icon and version, and the live popup menus. The layout and mouse fixtures write the blank
// picture and then create the window, while the start-up tests do this themselves because the
// moment of creation is what they examine. Menus are inspected by a callback queued before the
// click, which copies what it sees into locals and closes the popup; the assertions run after the
// click has returned. The alphabet test goes furthest, from a folder on disk through a submenu
// choice to the bitmap in a cell.
class QtLayoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
    }
};

TEST_F(QtLayoutTest, WindowHasItsDesignedFixedSizeAndPlace) {
    QWidget* w = detail::WidgetOf(frmGlyphora);
    EXPECT_EQ(frmGlyphora->Caption(), "Glyphora");
    EXPECT_EQ(w->windowTitle(), "Glyphora");
    EXPECT_EQ(w->size(), QSize(611, 273));
    // Qt treats a window whose minimum and maximum agree as fixed, so both limits are checked
    // along with the size.
    EXPECT_EQ(w->minimumSize(), QSize(611, 273));
    EXPECT_EQ(w->maximumSize(), QSize(611, 273));
    EXPECT_EQ(frmGlyphora->Left(), 380);
    EXPECT_EQ(frmGlyphora->Top(), 349);
    const Qt::WindowFlags flags = w->windowFlags();
    // A maximise button would make no sense on a window of fixed size, so its hint must be absent
    // while the other title bar hints stay.
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(QtLayoutTest, PictureAreaCellsAndTextBoxStandWhereDesigned) {
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->sbTranslation)->geometry(), QRect(0, 0, 611, 249));
    // The frame takes 2 pixels on each side, so everything placed inside the area is offset by (2,
    // 2) from its outer corner.
    EXPECT_EQ(detail::ClientWidgetOf(frmGlyphora->sbTranslation)->geometry(),
              QRect(2, 2, 607, 245));
    QWidget* area = detail::WidgetOf(frmGlyphora->sbTranslation);
    for (int k = 1; k <= 40; ++k) {
        QWidget* cell = detail::WidgetOf(frmGlyphora->imgCells[k]);
        EXPECT_EQ(cell->geometry(), QRect(ToQPoint(CellOrigin(k)), QSize(55, 55))) << "cell " << k;
        EXPECT_EQ(cell->mapTo(area, QPoint(0, 0)), ToQPoint(CellOrigin(k)) + QPoint(2, 2))
            << "cell " << k;
    }
    // Cell 10 ends the first row and cell 40 the last, so these two edges bound the grid. Both
    // stay inside the 607 by 245 client widget.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[10])->geometry().right() + 1, 603);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[40])->geometry().bottom() + 1, 236);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->geometry(), QRect(0, 249, 611, 24));
    EXPECT_EQ(frmGlyphora->txtText->Align(), alClient);
}

TEST_F(QtLayoutTest, WindowFontIsTheDesignedOneAtItsDesignedTextHeight) {
    // This is the requested family, which Qt keeps even when it substitutes another font; the
    // height check further down measures the result of that substitution.
    const QFont font = detail::WidgetOf(frmGlyphora)->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->font().pixelSize(), 11);
    // The machine's fallback for that family must draw it 13 pixels high, or every position
    // would be scaled.
    EXPECT_EQ(frmGlyphora->FontTextHeight(), 13) << QFontInfo(font).family().toStdString();
}

// 611 and 273 are multiples of 13, so the window scales exactly, to 752 and 336. Other edges are
// rounded singly: cell 12 runs from 65 to 120 across, giving 80 and 147.69, rounded to 148, so its
// width is 68.
TEST_F(QtLayoutTest, ScalingMovesEveryEdgeToTheNearestPixel) {
    frmGlyphora->ScaleBy(16, 13);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora)->size(), QSize(752, 336));
    // 11 * 16 / 13 = 13.54 rounds to 14; the height is held as a negative number.
    EXPECT_EQ(frmGlyphora->Font().Height, -14);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->sbTranslation)->geometry(), QRect(0, 0, 752, 306));
    // Column 2 runs from 65 to 120, row 2 from 63 to 118.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->imgCells[12])->geometry(), QRect(80, 78, 68, 67));
    // The box's top is the area's rounded bottom edge, 306, so no gap or overlap opens between the
    // two.
    EXPECT_EQ(detail::WidgetOf(frmGlyphora->txtText)->geometry(), QRect(0, 306, 752, 30));
}

// ---- start-up ----

class QtStartupTest : public WindowTest {};

// Guards the order of start-up: blank cells after creation, text only once the window is shown.
// Each centre is read from what was drawn, not from the cell's settings.
TEST_F(QtStartupTest, WindowCreationRendersNothingAndLeavesEveryCellBlank) {
    WriteBlank();
    for (char c : std::string("TRANSLOBYDEIG"))
        WriteLetter(c);
    // Created, not yet shown: showing is when the stored settings would come back.
    Application->CreateForm(frmGlyphora);
    EXPECT_TRUE(errors.empty());
    for (Pixel centre : CellCentres())
        EXPECT_EQ(centre, Rgb(kBlankColour));
}

TEST_F(QtStartupTest, StartShowsTheWindowAndRendersTheDefaultTextOnce) {
    WriteBlank();
    // Writes one picture for each of the 14 different letters in the default text, so a complete
    // render raises no error.
    for (char c : std::string("TRANSLOBYVEDIG"))
        WriteLetter(c);
    StartGlyphora();
    // Fatal, since the checks that follow go through this pointer.
    ASSERT_NE(frmGlyphora, nullptr);
    EXPECT_EQ(Application->Title(), "Glyphora");
    EXPECT_EQ(Application->MainForm(), frmGlyphora);
    EXPECT_TRUE(frmGlyphora->Showing());
    EXPECT_TRUE(errors.empty());
    const std::string text = "TRANSLATOR    BY      TALVEN    DESIGN";
    const std::vector<Pixel> centres = CellCentres();
    for (int k = 1; k <= 40; ++k) {
        // The length test comes first, so text is not indexed past its 38 characters; cells 39 and
        // 40 take the space and must be blank.
        const char c = k <= int(text.size()) ? text[std::size_t(k - 1)] : ' ';
        EXPECT_EQ(centres[std::size_t(k - 1)], c == ' ' ? Rgb(kBlankColour) : Rgb(LetterColour(c)))
            << "cell " << k;
    }
    EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.8");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

// ---- mouse ----

class QtMouseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
        // Without an exposed window the native handle could not deliver the clicks that these
        // tests depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detail::WidgetOf(frmGlyphora)));
        auto record = [this](TControl* control) {
            // Copied before the assignment below, which would otherwise leave the wrapper calling
            // itself.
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
        QTest::mouseDClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::LeftButton, {},
                           QPoint(x + 2, y + 2));
    }
    std::vector<TObject*> hits;
};

TEST_F(QtMouseTest, ARightButtonDoubleClickIsNoDoubleClick) {
    // Each right press opens the context menu; close every one as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Started before the click and stopped after it, so the timer is there for both presses of the
    // double-click.
    closer.start(0);
    QTest::mouseDClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                       QPoint(30, 30));
    closer.stop();
    EXPECT_TRUE(hits.empty());
}

// Right-clicks at a point of the window and returns what the popup showed; choose names the
// item to pick (empty: close the menu without choosing).
struct PopupSeen {
    // Left empty if no menu opened, so comparing it with the expected rows then fails.
    QStringList texts;
    QStringList shortCuts;
    QPoint pos;
};

PopupSeen RightClick(QPoint windowPos, const QString& choose = {}) {
    PopupSeen seen;
    // The timer has to be set before the click: the menu is open only while the click is
    // processed, and seen must be filled before it is returned.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.pos = menu->pos();
        for (QAction* a : menu->actions()) {
            // Separators are reduced to "-", so that the expected list shows their place among the
            // items.
            seen.texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            seen.shortCuts << a->shortcut().toString(QKeySequence::PortableText);
        }
        for (QAction* a : menu->actions())
            if (!choose.isEmpty() && a->text() == choose)
                a->trigger();
        menu->close();
    });
    // The click goes to the window and not to a widget, which leaves it to Qt to find the cell or
    // area under the point.
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      windowPos);
    return seen;
}

TEST_F(QtMouseTest, RightClickOnACellOrTheAreaOpensTheMenuAtTheMouse) {
    // Far enough left that the menu fits at each point on the offscreen screen: Qt moves a menu
    // that would cross the screen's edge.
    frmGlyphora->SetLeft(0);
    for (const QPoint inner : {QPoint(30, 30), QPoint(61, 30), QPoint(150, 61)}) {
        const QPoint pos = inner + QPoint(2, 2);
        const PopupSeen seen = RightClick(pos);
        // Six rows are expected, two of them separators. The submenu's own row stands last and has
        // no shortcut.
        EXPECT_EQ(seen.texts, QStringList({"&Save Translation", "C&opy Translation", "-",
                                           "&Change BG Color", "-", "&Alphabet"}));
        EXPECT_EQ(seen.shortCuts, QStringList({"Ctrl+S", "Ctrl+Shift+C", "", "Ctrl+B", "", ""}));
        // The position is converted to screen coordinates, since a popup is a window of its own
        // and reports its place that way.
        EXPECT_EQ(seen.pos, detail::WidgetOf(frmGlyphora)->mapToGlobal(pos));
    }
}

TEST_F(QtMouseTest, ChoosingAnItemRunsItsHandlerAfterTheMenuHasGone) {
    std::vector<std::string> clicked;
    bool menuGoneWhenRun = false;
    for (TMenuItem* item : {frmGlyphora->SaveTranslation1, frmGlyphora->ChangeBGColor1}) {
        TNotifyEvent handler = item->OnClick;
        item->OnClick = [&, handler, item](TObject* Sender) {
            clicked.push_back(item->Name());
            // The handler must run after the popup has closed, so that a dialog it opens does not
            // appear under an open menu.
            menuGoneWhenRun = QApplication::activePopupWidget() == nullptr;
            handler(Sender);
        };
    }
    RightClick(QPoint(100, 100), "&Change BG Color");
    RightClick(QPoint(62, 30), "&Save Translation");
    RightClick(QPoint(62, 30));
    EXPECT_EQ(clicked, (std::vector<std::string>{"ChangeBGColor1", "SaveTranslation1"}));
    EXPECT_TRUE(menuGoneWhenRun);
}

// The Alphabet submenu as Qt shows it: the alphabets as one exclusive group of checkable
// items, the one in use checked; choosing another from the real menu draws with it.
TEST_F(QtMouseTest, TheAlphabetSubmenuShowsTheAlphabetsWithTheOneInUseChecked) {
    const std::string runes = std::string(ScopedSettingsHome::kUserAlphabets) + "R&D/";
    // The folder is added after SetUp has created the window, so the submenu has to find it when
    // the menu opens. 24 bits per pixel keep the colour (1, 2, 3) exact for the comparison at the
    // end.
    dir.write(runes + "blank.bmp", writeBmp(SolidPicture(rgb(1, 2, 3)), BmpForm(24)));
    QStringList texts;
    QList<bool> checked;
    bool exclusive = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == "&Alphabet" && a->menu()) {
                for (QAction* item : a->menu()->actions()) {
                    texts << item->text();
                    checked << (item->isCheckable() && item->isChecked());
                    // An item counts only if it belongs to a group and that group allows a single
                    // checked item.
                    exclusive = item->actionGroup() && item->actionGroup()->isExclusive();
                }
                // Picks the second alphabet, R&D. The loop above has already stored the check
                // marks, so they show the state before the change.
                a->menu()->actions().value(1)->trigger();
            }
        menu->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      QPoint(100, 100));
    // The ampersand of the folder name is doubled, because Qt takes a single one as the mark of a
    // shortcut letter.
    EXPECT_EQ(texts, QStringList({"Default", "R&&D"}));
    EXPECT_EQ(checked, QList<bool>({true, false}));
    EXPECT_TRUE(exclusive);
    // Cell 40 lies past the end of the default text, so it shows the blank picture, which must now
    // be the one from the chosen folder.
    EXPECT_EQ(frmGlyphora->imgCells[40]->Picture()->Bitmap()->Pixels().at(2, 2), rgb(1, 2, 3));
}

TEST_F(QtMouseTest, AnErrorInAMenuItemsHandlerGoesToTheErrorBox) {
    // Replaces the real handler, so the test needs no colour dialog: the exception must come out
    // as one message and not escape through Qt's event handling.
    frmGlyphora->ChangeBGColor1->OnClick = [](TObject*) { throw EFCreateError("/nowhere.bmp"); };
    RightClick(QPoint(100, 100), "&Change BG Color");
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file /nowhere.bmp."});
}

TEST_F(QtMouseTest, TextBoxKeepsTheStandardEditMenu) {
    QStringList names;
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        for (QAction* a : popup->actions())
            names << a->text().section('\t', 0, 0);
        popup->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      QPoint(300, 260));
    // Were no popup to open, names would stay empty and these checks would fail, so the absence of
    // the window's own item is not proved by accident.
    EXPECT_TRUE(names.contains("&Paste"));
    EXPECT_TRUE(names.contains("&Copy"));
    EXPECT_TRUE(names.contains("&Undo"));
    EXPECT_FALSE(names.contains("&Save Translation"));
}

} // namespace
} // namespace glyphora::test
