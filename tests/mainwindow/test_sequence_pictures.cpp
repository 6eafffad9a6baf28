// Sequence pictures in the window: a sequence of characters with a picture in the folder's
// sequences subfolder fills one cell, the longest first; the text box still counts characters.
#include "window_fixture.h"

#include <filesystem>

namespace glyphora::test {
namespace {

constexpr Pixel kThColour = rgb(0, 150, 60);
constexpr Pixel kTheColour = rgb(150, 0, 160);

class SequencePictures : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("THEN"))
            WriteLetter(c);
        WritePicture("sequences/TH.bmp", SolidPicture(kThColour, 9, 7), BmpForm(24).topDownRows());
        CreateWindow();
    }
    void Type(const std::string& text) { frmGlyphora->txtText->SetText(text); }
};

TEST_F(SequencePictures, ASequenceFillsOneCellAndTheLongestWins) {
    Type("THE");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(CellPixel(1), Rgb(kThColour));
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('E')));
    EXPECT_EQ(CellPixel(3), Rgb(kBlankColour));
    // The sequence picture is keyed like any other: its bottom-left corner shows the background.
    EXPECT_EQ(CellPixel(1, 0, 54), Rgb(frmGlyphora->sbTranslation->Color()));

    // Each render reads the folder as it is then.
    WritePicture("sequences/the.bmp", SolidPicture(kTheColour));
    Type("THEN");
    EXPECT_EQ(CellPixel(1), Rgb(kTheColour));
    EXPECT_EQ(CellPixel(2), Rgb(LetterColour('N')));
    EXPECT_EQ(CellPixel(3), Rgb(kBlankColour));

    std::filesystem::remove_all(dir.path() / "img" / "sequences");
    Type("THE");
    EXPECT_EQ(CellCentres()[0], Rgb(LetterColour('T')));
    EXPECT_EQ(CellCentres()[1], Rgb(LetterColour('H')));
    EXPECT_EQ(CellCentres()[2], Rgb(LetterColour('E')));
}

// 21 times TH typed: the box takes 40 characters, which fill 20 cells.
TEST_F(SequencePictures, TheTextBoxStillTakesFortyCharacters) {
    Type("");
    std::string typed;
    std::string shown;
    for (int i = 0; i < 21; ++i) {
        typed += "th";
        if (i < 20)
            shown += "TH";
    }
    ui::Type(frmGlyphora->txtText, typed);
    ASSERT_EQ(frmGlyphora->txtText->Text(), shown);
    const std::vector<Pixel> centres = CellCentres();
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(centres[std::size_t(k - 1)], Rgb(k <= 20 ? kThColour : kBlankColour)) << k;
}

TEST_F(SequencePictures, ASequencePictureThatDoesNotReadShowsTheWindowsMessage) {
    dir.write("img/sequences/HE.bmp", std::string("BM too short"));
    Type("AHE");
    EXPECT_EQ(errors, std::vector<std::string>{"Stream read error."});
}

} // namespace
} // namespace glyphora::test
