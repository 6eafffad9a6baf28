// Rendering the text into the cells, and the text box's rules for what the user enters.
#include "window_fixture.h"

#include <cctype>
#include <filesystem>

namespace glyphora::test {
namespace {

// Runs against a picture folder that holds only the blank picture and the letters A, B, C and X,
// so a character outside these falls back to the blank colour unless a test adds its picture.
class RenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("ABCX"))
            WriteLetter(c);
        CreateWindow();
        // Counting starts once the window exists, so renders holds what the test causes and not
        // what the creation did.
        CountRenders();
    }
    void SetText(const std::string& text) { frmGlyphora->txtText->SetText(text); }
    // The colour each of the 40 cells should show for text, given which letters have pictures.
    std::vector<Pixel> Expected(const std::string& text, const std::string& letters) const {
        std::vector<Pixel> cells;
        // File names match without regard to case: the picture of 'A' serves 'a'.
        for (std::size_t k = 0; k < 40; ++k) {
            // Positions past the end of text count as a space, which shows the blank colour unless
            // letters lists it. For "A B?C" with "ABCX", cells 1, 3 and 5 show letters and the
            // other 37 the blank. The index steps by bytes, so this suits ASCII text only.
            const char c = k < text.size() ? char(std::toupper(text[k])) : ' ';
            const bool has = letters.find(c) != std::string::npos;
            cells.push_back(has ? Rgb(LetterColour(c)) : Rgb(kBlankColour));
        }
        return cells;
    }
    void Type(const std::string& text) { ui::Type(frmGlyphora->txtText, text); }
    void Press(ui::Key key, const TShiftState& shift = {}) {
        ui::Press(frmGlyphora->txtText, key, shift);
    }
    void Undo() { ui::Press(frmGlyphora->txtText, TShortCut{'Z', {ssCtrl}}); }
    // Selects length characters from start with the keyboard.
    void Select(int start, int length) {
        // Home makes the result independent of where the caret stood. Select(10, 3) then moves
        // right ten times and extends three times, which covers characters 11 to 13.
        Press(ui::Key::Home);
        for (int i = 0; i < start; ++i)
            Press(ui::Key::Right);
        for (int i = 0; i < length; ++i)
            Press(ui::Key::Right, {ssShift});
    }
};

TEST_F(RenderTest, EachCharacterShowsItsPictureOrTheBlankOne) {
    // The punctuation in the last text but one includes path separators and characters that
    // Windows bars from file names. They must show the blank picture and report nothing.
    for (const std::string text : {"A", "ABC", "A B?C", "XAXBX", "abc", "A\\B/C:*\"<>|", ""}) {
        SetText(text);
        EXPECT_EQ(CellCentres(), Expected(text, "ABCX")) << text;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RenderTest, FortyLettersNeverReadTheBlankPicture) {
    // Forty letters fill the forty cells, so no cell needs the blank picture. A render that loaded
    // it up front would report an error here.
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    const std::string text(40, 'B');
    SetText(text);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentres(), Expected(text, "B"));
}

TEST_F(RenderTest, ALongerTextShowsItsFirstFortyAndNeverLooksUpTheRest) {
    // The three E's are characters 41 to 43. Looking up their picture would report this broken
    // file, so an empty error list shows that the render stopped at forty.
    dir.write("img/E.bmp", std::string("not a picture"));
    const std::string text = std::string(40, 'A') + "EEE";
    SetText(text);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(frmGlyphora->txtText->Text(), text);
    EXPECT_EQ(CellCentres(), Expected(text, "A"));
}

TEST_F(RenderTest, MissingBlankPictureStopsAtTheFirstCellThatNeedsIt) {
    // The X's mark cells 1 to 5. The next render fails at cell 3, the first without a letter, so
    // cells 3 to 5 must still show X.
    SetText("XXXXX");
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    SetText("AB");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot open file " + ImgFolder() + "blank.bmp.");
    // Cells 1 and 2 are new; 3 onwards keep what the previous render put there.
    std::vector<Pixel> expected = Expected("XXXXX", "X");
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
    // Cell 1 takes the A, the broken C fails at cell 2, and cells 2 to 4 keep the B's, although B
    // and A have good pictures.
    SetText("ACBA");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bitmap image is not valid.");
    std::vector<Pixel> expected = Expected("BBBB", "B");
    expected[0] = Rgb(LetterColour('A'));
    EXPECT_EQ(CellCentres(), expected);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "ACBA");

    // No failure is remembered: the next render reads the mended file, and the error count stays
    // at 1.
    WriteLetter('C');
    SetText("ACB");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(CellCentres(), Expected("ACB", "ABC"));
}

TEST_F(RenderTest, ShortLetterPictureIsAStreamReadError) {
    auto bytes = writeBmp(SolidPicture(LetterColour('C')), BmpForm(8));
    // Sixty bytes reach just past the 54 that the usual BMP headers take, so the data runs out
    // after a valid start. That gives another message than a file that is no bitmap at all.
    bytes.resize(60);
    dir.write("img/C.bmp", bytes);
    SetText("C");
    EXPECT_EQ(errors, std::vector<std::string>{"Stream read error."});
}

TEST_F(RenderTest, EmptyLetterPictureShowsOnlyTheBackground) {
    // A file of no bytes counts as a picture with nothing in it, neither broken nor missing: no
    // error, and no blank picture in its place.
    dir.write("img/C.bmp", std::vector<std::uint8_t>{});
    frmGlyphora->sbTranslation->SetColor(kBackground);
    SetText("CA");
    EXPECT_TRUE(errors.empty());
    const graphics::Image cell = CellImage(1);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_EQ(cell.at(x, y), Rgb(kBackground)) << x << "," << y;
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('A')));
}

TEST_F(RenderTest, LowerCaseFileNameServesTheUpperCaseLetter) {
    WritePicture("q.bmp", SolidPicture(LetterColour('q')));
    SetText("Q");
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('q')));
}

TEST_F(RenderTest, FolderNamedLikeAPictureDoesNotCount) {
    // The name matches but it is a folder, so D is treated as a letter without a picture and shows
    // the blank one.
    std::filesystem::create_directories(ImgFolder() + "D.bmp");
    SetText("DA");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentres(), Expected("DA", "A"));
}

TEST_F(RenderTest, SpaceShowsThePictureNamedBySpaceWhenThereIsOne) {
    SetText("A A");
    EXPECT_EQ(CellPixel(2), Rgb(kBlankColour));
    WritePicture(" .bmp", SolidPicture(LetterColour(' ')));
    // The added space changes the text, without which nothing would render. It is also cell 4 and
    // takes the space's picture, while cell 5, past the end of the text, still takes the blank
    // one.
    SetText("A A ");
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour(' ')));
    EXPECT_EQ(CellPixel(4), Rgb(LetterColour(' ')));
    EXPECT_EQ(CellPixel(5), Rgb(kBlankColour));
}

TEST_F(RenderTest, EveryRenderReadsTheFilesAfresh) {
    SetText("AA");
    WritePicture("A.bmp", SolidPicture(rgb(1, 2, 3)));
    // The B is there to change the text, since assigning "AA" again would not render.
    SetText("AAB");
    EXPECT_EQ(CellPixel(1), Rgb(rgb(1, 2, 3)));
    EXPECT_EQ(CellPixel(2), Rgb(rgb(1, 2, 3)));
    std::filesystem::remove(ImgFolder() + "A.bmp");
    SetText("AA");
    EXPECT_EQ(CellPixel(1), Rgb(kBlankColour));
}

TEST_F(RenderTest, NonAsciiCharacterTakesOneCell) {
    WritePicture("\xC3\x84.bmp", SolidPicture(rgb(9, 99, 199)));
    // The two bytes are one character in UTF-8. The literal is split because A is a hexadecimal
    // digit and would otherwise be read as part of the escape before it.
    SetText("\xC3\x84"
            "A");
    EXPECT_EQ(CellPixel(1), Rgb(rgb(9, 99, 199)));
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('A')));
}

// ---- change notification ----

TEST_F(RenderTest, AssigningTheSameTextRendersNothingAndAnotherRendersOnce) {
    // This is the text the window already holds, so the assignment changes nothing.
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
    // Clearing the box rendered once, so the count is reset to leave only the four keys, of which
    // the 1 renders too although it has no picture.
    renders = 0;
    Type("ab1c");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB1C");
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(CellCentres(), Expected("AB1C", "ABC"));
    Press(ui::Key::Backspace);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB1");
    EXPECT_EQ(renders, 5);
    EXPECT_EQ(CellPixel(4), Rgb(kBlankColour));
}

TEST_F(RenderTest, UndoOfTypedLettersWorks) {
    SetText("");
    Type("ab");
    // One undo takes back both letters together with their upper-casing.
    Undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), "");
}

TEST_F(RenderTest, TypingIntoAFullBoxChangesAndRendersNothing) {
    const std::string full(40, 'A');
    SetText(full);
    renders = 0;
    Press(ui::Key::End);
    Type("b");
    // Typing at the start must not push the last character out to make room.
    Press(ui::Key::Home);
    Type("c");
    EXPECT_EQ(frmGlyphora->txtText->Text(), full);
    EXPECT_EQ(renders, 0);
}

TEST_F(RenderTest, TypingOverASelectionInAFullBoxReplacesIt) {
    SetText(std::string(40, 'A'));
    // The two selected characters make room for one: 40 - 2 + 1 leaves B and 38 A's.
    Select(0, 2);
    Type("b");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "B" + std::string(38, 'A'));
}

TEST_F(RenderTest, TypingIntoAProgramSetLongTextIsRefusedButDeletingWorks) {
    // The limit of forty binds what the user enters, not what the program assigns, so all 45
    // characters stand.
    SetText(std::string(45, 'A'));
    Press(ui::Key::End);
    Type("b");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(45, 'A'));
    Press(ui::Key::Backspace);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(44, 'A'));
}

TEST_F(RenderTest, PasteIsUpperCasedCutToFitAndRendersOnce) {
    SetText(std::string(37, 'X'));
    renders = 0;
    Press(ui::Key::End);
    // Only 40 - 37 = 3 characters fit, so ABC goes in and the rest is dropped, in one change and
    // one render.
    ui::SetClipboardText("abcdef");
    ui::Paste(frmGlyphora->txtText);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(37, 'X') + "ABC");
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(CellPixel(38), Rgb(LetterColour('A')));
    // Pasting into the full box does nothing.
    ui::Paste(frmGlyphora->txtText);
    EXPECT_EQ(renders, 1);
    // The refused second paste leaves no undo step, so this takes back the first one whole.
    Undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(37, 'X'));
}

TEST_F(RenderTest, PasteOverASelectionCountsWhatItRemoves) {
    SetText(std::string(40, 'X'));
    // The full box gains room for the three characters selected, so ABC replaces them: 10 + 3 + 27
    // is again 40.
    Select(10, 3);
    ui::SetClipboardText("abcdef");
    ui::Paste(frmGlyphora->txtText);
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(10, 'X') + "ABC" + std::string(27, 'X'));
}

TEST_F(RenderTest, ErrorInTheRenderOfAnAssignmentGoesToTheErrorBoxAndTheTextStands) {
    std::filesystem::remove(ImgFolder() + "blank.bmp");
    // The A renders, then cell 2 needs the missing blank picture. The text is already set by then
    // and is not rolled back; typing below behaves alike.
    SetText("A");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "A");
    Press(ui::Key::End);
    Type("b");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "AB");
}

} // namespace
} // namespace glyphora::test
