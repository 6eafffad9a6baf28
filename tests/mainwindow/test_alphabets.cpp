// Named alphabets in the window: the popup menu's Alphabet submenu, the redraw a choice makes,
// and the one extra stored value that keeps it for the next start.
#include "graphics/picture_folder.h"
#include "stored_settings_fixture.h"
#include "support/bmp_fixture.h"

#include <gtest/gtest.h>

namespace glyphora::test {
namespace {

constexpr Pixel kRuneColour = rgb(10, 120, 30);

class AlphabetTest : public StoredSettingsTest {
protected:
    void SetUp() override {
        StoredSettingsTest::SetUp();
        // "Runes" draws every letter in one colour of its own; "cipher" is empty.
        WriteAlphabetPicture("Runes", "blank.bmp", kBlankColour);
        for (char c = 'A'; c <= 'Z'; ++c)
            WriteAlphabetPicture("Runes", std::string(1, c) + ".bmp", kRuneColour);
        std::filesystem::create_directories(dir.path() / Alphabets() / "cipher");
    }
    static std::string Alphabets() { return ScopedSettingsHome::kUserAlphabets; }
    void WriteAlphabetPicture(const std::string& alphabet, const std::string& name, Pixel colour) {
        dir.write(Alphabets() + alphabet + "/" + name, writeBmp(SolidPicture(colour), BmpForm(24)));
    }

    // Opens the popup menu's list as the menu does when it opens: its captions, "*" marking
    // the checked one.
    std::vector<std::string> AlphabetMenu() {
        frmGlyphora->PopupMenu1->OnPopup(frmGlyphora->PopupMenu1);
        std::vector<std::string> shown;
        const TMenuItem* menu = frmGlyphora->Alphabet1;
        for (int i = 0; i < menu->Count(); ++i) {
            EXPECT_TRUE(menu->Items(i)->RadioItem());
            shown.push_back(menu->Items(i)->Caption() + (menu->Items(i)->Checked() ? "*" : ""));
        }
        return shown;
    }
    void Choose(const std::string& caption) {
        AlphabetMenu();
        const TMenuItem* menu = frmGlyphora->Alphabet1;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Caption() == caption)
                return menu->Items(i)->Click();
        ADD_FAILURE() << "no alphabet " << caption;
    }
};

TEST_F(AlphabetTest, AChoiceRedrawsAtOnceAndComesBackAtTheNextStartAsTheOneExtraValue) {
    Start();
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default*", "Runes", "cipher"}));
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('T')));
    // A folder made while the window is open is offered the next time the menu opens.
    std::filesystem::create_directories(dir.path() / Alphabets() / "Added");
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default*", "Added", "Runes", "cipher"}));

    Choose("Runes");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentre(1), Rgb(kRuneColour));
    EXPECT_EQ(CellCentre(40), Rgb(kBlankColour));
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default", "Added", "Runes*", "cipher"}));
    Quit();
    EXPECT_EQ(Stored("Alphabet"), "Runes");
    EXPECT_EQ(StoredNames().size(), 13u);

    Start();
    EXPECT_EQ(CellCentre(1), Rgb(kRuneColour));
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default", "Added", "Runes*", "cipher"}));
    // Back to the default: the value goes, and the settings are the twelve of old.
    Choose("Default");
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('T')));
    Quit();
    EXPECT_EQ(Stored("Alphabet"), std::nullopt);
    EXPECT_EQ(StoredNames().size(), 12u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AlphabetTest, AMissingAlphabetGivesWayToTheDefaultWithOneLineOnStandardError) {
    Store("FormVersion", "0");
    Store("Alphabet", "Gone");
    testing::internal::CaptureStderr();
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "glyphora: the alphabet 'Gone' is missing: the Default alphabet is used\n");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('T')));
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default*", "Runes", "cipher"}));
    Quit();
    EXPECT_EQ(Stored("Alphabet"), std::nullopt);
}

// --alphabet holds for its run and leaves the stored choice as it was.
TEST_F(AlphabetTest, TheCommandLinesAlphabetWinsForTheRunAndKeepsTheStoredOne) {
    Store("FormVersion", "0");
    Store("Alphabet", "cipher");
    graphics::useCommandLineAlphabet("Runes");
    Start();
    EXPECT_EQ(CellCentre(1), Rgb(kRuneColour));
    EXPECT_EQ(AlphabetMenu(), (std::vector<std::string>{"Default", "Runes*", "cipher"}));
    Quit();
    EXPECT_EQ(Stored("Alphabet"), "cipher");
}

} // namespace
} // namespace glyphora::test
