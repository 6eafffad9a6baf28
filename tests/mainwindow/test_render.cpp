// Rendering the text into the cells, and the text box's rules for what the user enters.
#include "window_fixture.h"

#include "support/privileges.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <filesystem>

#include <unistd.h>

namespace glyphora::test {
namespace {

class RenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("ABCX"))
            WriteLetter(c);
        CreateWindow();
        CountRenders();
    }
    void SetText(const std::string& text) { frmGlyphora->txtText->SetText(text); }
    // The colour each of the 40 cells should show for text, given which letters have pictures.
    std::vector<QRgb> Expected(const std::string& text, const std::string& letters) const {
        std::vector<QRgb> cells;
        // File names match without regard to case: the picture of 'A' serves 'a'.
        for (std::size_t k = 0; k < 40; ++k) {
            const char c = k < text.size() ? char(std::toupper(text[k])) : ' ';
            const bool has = letters.find(c) != std::string::npos;
            cells.push_back(has ? Rgb(LetterColour(c)) : Rgb(kBlankColour));
        }
        return cells;
    }
    QLineEdit* Line() const {
        return static_cast<QLineEdit*>(detail::WidgetOf(frmGlyphora->txtText));
    }
};

TEST_F(RenderTest, EachCharacterShowsItsPictureOrTheBlankOne) {
    for (const std::string text : {"A", "ABC", "A B?C", "XAXBX", "abc", "A\\B/C:*\"<>|", ""}) {
        SetText(text);
        EXPECT_EQ(CellCentres(), Expected(text, "ABCX")) << text;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RenderTest, FortyLettersNeverReadTheBlankPicture) {
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    const std::string text(40, 'B');
    SetText(text);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentres(), Expected(text, "B"));
}

TEST_F(RenderTest, ALongerTextShowsItsFirstFortyAndNeverLooksUpTheRest) {
    dir.write("img/E.bmp", std::string("not a picture"));
    const std::string text = std::string(40, 'A') + "EEE";
    SetText(text);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(frmGlyphora->txtText->Text(), text);
    EXPECT_EQ(CellCentres(), Expected(text, "A"));
}

TEST_F(RenderTest, MissingBlankPictureStopsAtTheFirstCellThatNeedsIt) {
    SetText("XXXXX");
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    SetText("AB");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot open file " + ImgFolder() + "blank.bmp.");
    // Cells 1 and 2 are new; 3 onwards keep what the previous render put there.
    std::vector<QRgb> expected = Expected("XXXXX", "X");
    expected[0] = Rgb(LetterColour('A'));
    expected[1] = Rgb(LetterColour('B'));
    EXPECT_EQ(CellCentres(), expected);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB");
    // Every further change fails again at the first cell that needs the blank picture.
    SetText("A");
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(RenderTest, BrokenLetterPictureEndsTheRenderAndShowsOnceMended) {
    SetText("BBBB");
    dir.write("img/C.bmp", std::string("a text file named like a picture"));
    SetText("ACBA");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bitmap image is not valid.");
    std::vector<QRgb> expected = Expected("BBBB", "B");
    expected[0] = Rgb(LetterColour('A'));
    EXPECT_EQ(CellCentres(), expected);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "ACBA");

    WriteLetter('C');
    SetText("ACB");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(CellCentres(), Expected("ACB", "ABC"));
}

TEST_F(RenderTest, ShortLetterPictureIsAStreamReadError) {
    auto bytes = writeBmp(SolidPicture(LetterColour('C')), BmpForm(8));
    bytes.resize(60);
    dir.write("img/C.bmp", bytes);
    SetText("C");
    EXPECT_EQ(errors, std::vector<std::string>{"Stream read error."});
}

TEST_F(RenderTest, LetterPictureThatCannotBeOpenedIsReportedWithItsPath) {
    dir.letOthersIn();
    WriteLetter('C');
    std::filesystem::permissions(ImgFolder() + "C.bmp", std::filesystem::perms::none);
    test::AsOrdinaryUser user;
    if (!user.ok())
        GTEST_SKIP() << "cannot take an ordinary user's rights";
    SetText("C");
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot open file " + ImgFolder() + "C.bmp."});
}

TEST_F(RenderTest, EmptyLetterPictureShowsOnlyTheBackground) {
    dir.write("img/C.bmp", std::vector<std::uint8_t>{});
    frmGlyphora->sbTranslation->SetColor(kBackground);
    SetText("CA");
    EXPECT_TRUE(errors.empty());
    const QImage image = Grab();
    const QPoint o = CellOrigin(1) + QPoint(2, 2);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(image.pixel(o + QPoint(x, y)), Rgb(kBackground)) << x << "," << y;
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('A')));
}

TEST_F(RenderTest, LowerCaseFileNameServesTheUpperCaseLetter) {
    WritePicture("q.bmp", SolidPicture(LetterColour('q')));
    SetText("Q");
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('q')));
}

TEST_F(RenderTest, FolderNamedLikeAPictureDoesNotCount) {
    std::filesystem::create_directories(ImgFolder() + "D.bmp");
    SetText("DA");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentres(), Expected("DA", "A"));
}

TEST_F(RenderTest, SpaceShowsThePictureNamedBySpaceWhenThereIsOne) {
    SetText("A A");
    EXPECT_EQ(CellPixel(2), Rgb(kBlankColour));
    WritePicture(" .bmp", SolidPicture(LetterColour(' ')));
    SetText("A A ");
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour(' ')));
    EXPECT_EQ(CellPixel(4), Rgb(LetterColour(' ')));
    EXPECT_EQ(CellPixel(5), Rgb(kBlankColour));
}

TEST_F(RenderTest, EveryRenderReadsTheFilesAfresh) {
    SetText("AA");
    WritePicture("A.bmp", SolidPicture(rgb(1, 2, 3)));
    SetText("AAB");
    EXPECT_EQ(CellPixel(1), Rgb(rgb(1, 2, 3)));
    EXPECT_EQ(CellPixel(2), Rgb(rgb(1, 2, 3)));
    std::filesystem::remove(ImgFolder() + "A.bmp");
    SetText("AA");
    EXPECT_EQ(CellPixel(1), Rgb(kBlankColour));
}

TEST_F(RenderTest, NonAsciiCharacterTakesOneCell) {
    WritePicture("\xC3\x84.bmp", SolidPicture(rgb(9, 99, 199)));
    SetText("\xC3\x84"
            "A");
    EXPECT_EQ(CellPixel(1), Rgb(rgb(9, 99, 199)));
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('A')));
}

// ---- change notification ----

TEST_F(RenderTest, AssigningTheSameTextRendersNothingAndAnotherRendersOnce) {
    SetText("TRANSLATOR    BY      TALVEN    DESIGN");
    EXPECT_EQ(renders, 0);
    SetText("AB");
    EXPECT_EQ(renders, 1);
    SetText("AB");
    EXPECT_EQ(renders, 1);
    SetText("");
    EXPECT_EQ(renders, 2);
}

TEST_F(RenderTest, TypingUpperCasesAndRendersOncePerKey) {
    SetText("");
    renders = 0;
    QTest::keyClicks(Line(), "ab1c");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB1C");
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(CellCentres(), Expected("AB1C", "ABC"));
    QTest::keyClick(Line(), Qt::Key_Backspace);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB1");
    EXPECT_EQ(renders, 5);
    EXPECT_EQ(CellPixel(4), Rgb(kBlankColour));
}

TEST_F(RenderTest, UndoOfTypedLettersWorks) {
    SetText("");
    QTest::keyClicks(Line(), "ab");
    Line()->undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), "");
}

TEST_F(RenderTest, TypingIntoAFullBoxChangesAndRendersNothing) {
    const std::string full(40, 'A');
    SetText(full);
    renders = 0;
    Line()->end(false);
    QTest::keyClicks(Line(), "b");
    Line()->home(false);
    QTest::keyClicks(Line(), "c");
    EXPECT_EQ(frmGlyphora->txtText->Text(), full);
    EXPECT_EQ(renders, 0);
}

TEST_F(RenderTest, TypingOverASelectionInAFullBoxReplacesIt) {
    SetText(std::string(40, 'A'));
    Line()->setSelection(0, 2);
    QTest::keyClicks(Line(), "b");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "B" + std::string(38, 'A'));
}

TEST_F(RenderTest, TypingIntoAProgramSetLongTextIsRefusedButDeletingWorks) {
    SetText(std::string(45, 'A'));
    Line()->end(false);
    QTest::keyClicks(Line(), "b");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(45, 'A'));
    QTest::keyClick(Line(), Qt::Key_Backspace);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(44, 'A'));
}

// The text box's rules act on characters (code points), never on UTF-16 units, and map case one
// to one, however the text arrives.
TEST_F(RenderTest, TextArrivesUpperCasedOneToOneAndCountedInCharacters) {
    const struct {
        const char* name;
        std::string before;
        std::string typed;
        std::string pasted;
        std::string expected;
    } cases[] = {
        {"sharp s stays, digraph and final sigma map", "", "\xC3\x9F\xC7\x86\xCF\x82", "",
         "\xC3\x9F\xC7\x84\xCE\xA3"},
        {"Armenian, Cherokee small letter, fullwidth", "", "", "\xD5\xA1\xEA\xAD\xB0\xEF\xBD\x81",
         "\xD4\xB1\xE1\x8E\xA0\xEF\xBC\xA1"},
        {"typed outside the basic plane", "", "\xF0\x90\x90\xA8", "", "\xF0\x90\x90\x80"},
        {"typed outside the basic plane into the last room", std::string(39, 'X'),
         "\xF0\x90\x90\xA8\xF0\x90\x90\xA8", "", std::string(39, 'X') + "\xF0\x90\x90\x80"},
        {"a paste cut whole characters", std::string(38, 'X'), "",
         "\xF0\x90\x90\xA8\xF0\x90\x90\xA8\xF0\x90\x90\xA8",
         std::string(38, 'X') + "\xF0\x90\x90\x80\xF0\x90\x90\x80"},
        {"a paste keeps its first line", "", "", "ab\ncd", "AB"},
    };
    for (const auto& c : cases) {
        SetText(c.before);
        Line()->end(false);
        // A key event for each character, as the window system sends them.
        for (const char32_t typed : QString::fromStdString(c.typed).toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                            QString::fromUcs4(&typed, 1));
            QApplication::sendEvent(Line(), &press);
        }
        if (!c.pasted.empty()) {
            QGuiApplication::clipboard()->setText(QString::fromStdString(c.pasted));
            QTest::keySequence(Line(), QKeySequence::Paste);
        }
        EXPECT_EQ(frmGlyphora->txtText->Text(), c.expected) << c.name;
    }
}

TEST_F(RenderTest, PasteIsUpperCasedCutToFitAndRendersOnce) {
    SetText(std::string(37, 'X'));
    renders = 0;
    Line()->end(false);
    QGuiApplication::clipboard()->setText("abcdef");
    QTest::keySequence(Line(), QKeySequence::Paste);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(37, 'X') + "ABC");
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(CellPixel(38), Rgb(LetterColour('A')));
    // Pasting into the full box does nothing.
    QTest::keySequence(Line(), QKeySequence::Paste);
    EXPECT_EQ(renders, 1);
    Line()->undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(37, 'X'));
}

TEST_F(RenderTest, PasteFromTheEditMenuFollowsTheSameRulesAndCanBeUndone) {
    SetText(std::string(38, 'X'));
    Line()->end(false);
    QGuiApplication::clipboard()->setText("abc");
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text().section('\t', 0, 0) == "&Paste")
                action->trigger();
        menu->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      QPoint(300, 260));
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    Line()->undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X'));
}

TEST_F(RenderTest, PasteOverASelectionCountsWhatItRemoves) {
    SetText(std::string(40, 'X'));
    Line()->setSelection(10, 3);
    QGuiApplication::clipboard()->setText("abcdef");
    QTest::keySequence(Line(), QKeySequence::Paste);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(10, 'X') + "ABC" + std::string(27, 'X'));
}

TEST_F(RenderTest, EditsThatBypassTheKeysAreHeldToTheSameRules) {
    // insert() is what a drop or a middle-click paste does.
    SetText(std::string(38, 'X'));
    renders = 0;
    Line()->end(false);
    Line()->insert("abc");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    EXPECT_EQ(renders, 1);
    Line()->home(false);
    Line()->insert("z");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    EXPECT_EQ(renders, 1);
    SetText("XA");
    Line()->setCursorPosition(1);
    Line()->insert("x");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "XXA");
}

// As the settings restore it: upper case like any other text, but never cut.
TEST_F(RenderTest, ProgramSetTextIsUpperCasedButNotCut) {
    SetText("mixed Case \xF0\x90\x90\xA8" + std::string(40, 'a'));
    const std::string expected = "MIXED CASE \xF0\x90\x90\x80" + std::string(40, 'A');
    EXPECT_EQ(frmGlyphora->txtText->Text(), expected);
    EXPECT_EQ(Line()->text(), QString::fromStdString(expected));
}

TEST_F(RenderTest, ErrorInTheRenderOfAnAssignmentGoesToTheErrorBoxAndTheTextStands) {
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    SetText("A");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "A");
    QTest::keyClicks(Line(), "b");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB");
}

} // namespace
} // namespace glyphora::test
