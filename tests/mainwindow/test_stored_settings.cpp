// The stored settings of the main window, driven through the real window on either window
// system: each test starts the window as the program does (creation, then the show that
// restores), closes it and destroys it, and reads what the settings hold in between. How the
// registry file itself is written (its bytes, its replacement, its faults) is tested beside it.
#include "stored_settings_fixture.h"

namespace glyphora::test {
namespace {

TEST_F(StoredSettingsTest, FirstStartShowsTheDesignedWindowAndCloseStoresAllTwelveValues) {
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Position(), TPoint(380, 349));
    EXPECT_EQ(Colour(), clWindow);
    EXPECT_EQ(Text(), kDefaultText);
    // With no text stored, the text does not change, and the one render is the restore handler's
    // own.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('T')));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    // The restore opened the settings key, creating it; the section comes with the store.
    EXPECT_TRUE(Settings().keyExists(kSettingsKey));
    EXPECT_FALSE(Settings().keyExists(kSection));

    // NormPos holds the right and bottom edges rather than a size, so they are worked out while
    // the window still exists.
    const int right = 380 + frmGlyphora->Width();
    const int bottom = 349 + frmGlyphora->Height();
    Close();
    const std::string normPos = "380,349," + std::to_string(right) + "," + std::to_string(bottom);
    // The map yields its names in sorted order, which the comparison with StoredNames below relies
    // on. Both positions are stored twice, once under the suffix of this resolution and once
    // plain, as the fallback for other resolutions. The colour is clWindow, 0x80000005, written as
    // a signed 32-bit number.
    const std::map<std::string, std::string> expected = {
        {"FormVersion", "0"},
        {"Flags", "0"},
        {"ShowCmd", "1"},
        {"PixelsPerInch", std::to_string(ScreenPixelsPerInch())},
        {"MinMaxPos" + settings::ResolutionSuffix(), "-1,-1,-1,-1"},
        {"MinMaxPos", "-1,-1,-1,-1"},
        {"NormPos" + settings::ResolutionSuffix(), normPos},
        {"NormPos", normPos},
        {"ActiveControl", "txtText"},
        {"Visible", "0"},
        {"sbTranslation_Color", "-2147483643"},
        {"txtText_Text", kDefaultText}};
    std::vector<std::string> names;
    for (const auto& [name, text] : expected) {
        names.push_back(name);
        EXPECT_EQ(Stored(name), text) << name;
    }
    EXPECT_EQ(StoredNames(), names);

    // The store at close completed, so the destruction writes nothing.
    const auto afterClose = StoredValues();
    Destroy();
    EXPECT_EQ(StoredValues(), afterClose);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredSettingsTest, ARestartBringsBackPositionColourTextAndFocus) {
    Start();
    ui::Move(frmGlyphora, {123, 45});
    frmGlyphora->sbTranslation->SetColor(clRed);
    frmGlyphora->txtText->SetText("HELLO");
    // The text box has the focus by default, so the scroll box is chosen to show that the focus
    // really came from the settings.
    frmGlyphora->SetActiveControl(frmGlyphora->sbTranslation);
    Quit();

    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Position(), TPoint(123, 45));
    EXPECT_EQ(Colour(), clRed);
    EXPECT_EQ(Text(), "HELLO");
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('H')));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
    // This counts the second start alone: one render for the change to HELLO and one by the
    // restore handler.
    EXPECT_EQ(renders, 2);
}

// One stored text and what a start makes of it. A missing value and an empty one both end in the
// default text but differ in the number of renders.
struct StartCase {
    const char* label;
    std::optional<std::string> stored; // "txtText_Text", or none at all
    std::string shown;
    int renders;
};

class StartRenderTest : public StoredSettingsTest,
                        public ::testing::WithParamInterface<StartCase> {};

// Once when the restored text is the window's own, twice when it differs, three times when it
// is empty (the empty text, the default text, and the restore handler's own render).
TEST_P(StartRenderTest, RestoresTheTextAndRendersAsOftenAsItChanges) {
    if (GetParam().stored)
        Store("txtText_Text", *GetParam().stored);
    Start();
    EXPECT_EQ(Text(), GetParam().shown);
    EXPECT_EQ(renders, GetParam().renders);
    EXPECT_TRUE(errors.empty());
}

// Blanks around a stored text are trimmed on restoring, and lower case is raised beyond ASCII too.
// The 45 W's come back whole, since the box's limit does not apply to a text the program sets.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartRenderTest,
    ::testing::Values(StartCase{"NothingStored", std::nullopt, kDefaultText, 1},
                      StartCase{"TheDefaultText", kDefaultText, kDefaultText, 1},
                      StartCase{"ThreeLetters", "ABC", "ABC", 2},
                      StartCase{"BlanksAround", "  AB \t", "AB", 2},
                      StartCase{"Empty", "", kDefaultText, 3},
                      StartCase{"BlanksOnly", "   ", kDefaultText, 3},
                      StartCase{"LongerThanTheBox", std::string(45, 'W'), std::string(45, 'W'), 2},
                      StartCase{"NotAscii", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 2}),
    [](const auto& info) { return info.param.label; });

// Follows one text through a whole round: left in the box, stored by the close, shown by the next
// start.
struct LeftTextCase {
    const char* label;
    std::string left;   // what the user leaves in the box
    std::string stored; // "txtText_Text" after the close
    std::string shown;  // the box at the next start
};

class LeftTextTest : public StoredSettingsTest,
                     public ::testing::WithParamInterface<LeftTextCase> {};

TEST_P(LeftTextTest, StoresTheTextTrimmedAndAnEmptyOneComesBackAsTheDefault) {
    Start();
    frmGlyphora->txtText->SetText(GetParam().left);
    // The stored value must be read between this close and the next start, as it shows that the
    // trimming already happens when storing.
    Quit();
    EXPECT_EQ(Stored("txtText_Text"), GetParam().stored);
    Start();
    EXPECT_EQ(Text(), GetParam().shown);
}

// A text of blanks is stored as an empty value, not left out, and it is the next start that turns
// it into the default.
INSTANTIATE_TEST_SUITE_P(Texts, LeftTextTest,
                         ::testing::Values(LeftTextCase{"BlanksAround", "  AB  ", "AB", "AB"},
                                           LeftTextCase{"BlanksOnly", "    ", "", kDefaultText},
                                           LeftTextCase{"Empty", "", "", kDefaultText},
                                           LeftTextCase{"NotAscii", "\xC3\x84\xC3\x96",
                                                        "\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"}),
                         [](const auto& info) { return info.param.label; });

struct ColourCase {
    const char* label;
    std::optional<std::string> stored;
    TColor shown;
};

class StoredColourTest : public StoredSettingsTest,
                         public ::testing::WithParamInterface<ColourCase> {};

// A missing value leaves the window's own colour, while one that is present but unreadable gives
// black.
TEST_P(StoredColourTest, SetsTheBackgroundAndANonNumberIsBlack) {
    if (GetParam().stored)
        Store("sbTranslation_Color", *GetParam().stored);
    Start();
    EXPECT_EQ(Colour(), GetParam().shown);
    EXPECT_TRUE(errors.empty());
}

// The colour's low byte is red and its third byte blue, so 255 is red and $FF0000 is blue.
// 4294967296 is 2 to the power 32, one more than 32 bits can hold, and counts as no number. An
// empty value does too, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(Colours, StoredColourTest,
                         ::testing::Values(ColourCase{"Red", "255", clRed},
                                           ColourCase{"Blanks", " 255 ", clRed},
                                           ColourCase{"Hexadecimal", "$FF0000", clBlue},
                                           ColourCase{"SystemColour", "-2147483643", clWindow},
                                           ColourCase{"Letters", "red", clBlack},
                                           ColourCase{"Empty", "", clBlack},
                                           ColourCase{"Beyond32Bits", "4294967296", clBlack},
                                           ColourCase{"Missing", std::nullopt, clWindow}),
                         [](const auto& info) { return info.param.label; });

// Stored position values and the corner where the window must appear. A case that stores no usable
// corner expects the designed one, 380,349.
struct PositionCase {
    const char* label;
    std::map<std::string, std::string> stored; // "@" stands for the resolution suffix
    TPoint shown;
};

class StoredPositionTest : public StoredSettingsTest,
                           public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StoredPositionTest, PutsTheWindowAtTheStoredCornerWithItsOwnSize) {
    for (const auto& [name, text] : GetParam().stored) {
        std::string full = name;
        // The suffix depends on the screen the test runs on, so the table can only mark its place.
        // "NormPos@" becomes NormPos followed by the suffix of this resolution.
        if (full.back() == '@')
            full.replace(full.size() - 1, 1, settings::ResolutionSuffix());
        Store(full, text);
    }
    Start();
    EXPECT_EQ(Position(), GetParam().shown);
    // The cases store right and bottom edges such as 5000,5000 or 0,0. The client area must keep
    // its designed 611 x 273 whatever they say.
    const graphics::Image client = ui::Grab(frmGlyphora);
    EXPECT_EQ(client.width, 611);
    EXPECT_EQ(client.height, 273);
    EXPECT_TRUE(errors.empty());
}

// The value for this resolution goes before the plain one, unless it is empty. Runs of blanks and
// commas separate words as one, so " ,50 ,, 60" is 50 and 60. Each word is read by itself:
// "abc,70" keeps the window's 380 and takes 70. Hexadecimal works with $ or x, so "$64 x32" is 100
// and 50.
INSTANTIATE_TEST_SUITE_P(
    Positions, StoredPositionTest,
    ::testing::Values(
        PositionCase{"PlainOnly", {{"NormPos", "100,200,5000,5000"}}, {100, 200}},
        PositionCase{"ThisResolutionWins",
                     {{"NormPos@", "300,310,0,0"}, {"NormPos", "100,200,5000,5000"}},
                     {300, 310}},
        PositionCase{
            "EmptyForThisResolution", {{"NormPos@", ""}, {"NormPos", "100,200,1,1"}}, {100, 200}},
        PositionCase{"OnlyAnotherResolution",
                     {{"NormPos(1x1)", "300,310,0,0"}, {"NormPos", "100,200,0,0"}},
                     {100, 200}},
        PositionCase{"SeparatorRuns", {{"NormPos", " ,50 ,, 60"}}, {50, 60}},
        PositionCase{"UnreadableWordKeepsTheWindows", {{"NormPos", "abc,70"}}, {380, 70}},
        PositionCase{"HexadecimalWords", {{"NormPos", "$64 x32"}}, {100, 50}},
        PositionCase{"EmptyIsNoPosition", {{"NormPos", ""}}, {380, 349}},
        PositionCase{"MinMaxPosAloneKeepsTheCorner", {{"MinMaxPos", "1,2,3,4"}}, {380, 349}}),
    [](const auto& info) { return info.param.label; });

TEST_F(StoredSettingsTest, PositionsAtAnotherPixelDensityAreNotRestoredButTheRestIs) {
    StoreEverything();
    // Adding to the screen's own density makes the two differ on whatever screen the test runs.
    // Only the position depends on it; colour, text and focus come back all the same.
    Store("PixelsPerInch", std::to_string(ScreenPixelsPerInch() + 24));
    Start();
    EXPECT_EQ(Position(), TPoint(380, 349));
    EXPECT_EQ(Colour(), clRed);
    EXPECT_EQ(Text(), "ABC");
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredSettingsTest, PositionsAtTheSamePixelDensityAreRestored) {
    StoreEverything();
    // The counterpart of the test above: with equal densities the same stored position, 100,200,
    // is used.
    Store("PixelsPerInch", std::to_string(ScreenPixelsPerInch()));
    Start();
    EXPECT_EQ(Position(), TPoint(100, 200));
}

// A stored control name and whether it moves the focus to the text box.
struct FocusCase {
    const char* label;
    std::optional<std::string> stored;
    bool focusesText; // else the scroll box the test gave the focus keeps it
};

class StoredFocusTest : public StoredSettingsTest,
                        public ::testing::WithParamInterface<FocusCase> {};

TEST_P(StoredFocusTest, GivesTheFocusToANamedControlThatCanTakeIt) {
    if (GetParam().stored)
        Store("ActiveControl", *GetParam().stored);
    // The function runs after the creation and before the restore. It takes the focus off the text
    // box, which has it by default, so that a restored focus can be told from one left alone.
    Start([] { frmGlyphora->SetActiveControl(frmGlyphora->sbTranslation); });
    // The two controls have different pointer types, so one is cast to the base class to give the
    // conditional a common type.
    EXPECT_EQ(frmGlyphora->ActiveControl(), GetParam().focusesText
                                                ? static_cast<TWinControl*>(frmGlyphora->txtText)
                                                : frmGlyphora->sbTranslation);
    EXPECT_TRUE(errors.empty());
}

// Names match without regard to case. The cell, the menu item and the storage component do exist
// under their names but cannot take the focus, so they are passed over like an unknown name,
// without an error.
INSTANTIATE_TEST_SUITE_P(Names, StoredFocusTest,
                         ::testing::Values(FocusCase{"Exact", "txtText", true},
                                           FocusCase{"Capitals", "TXTTEXT", true},
                                           FocusCase{"ACell", "img1", false},
                                           FocusCase{"AMenuItem", "SaveTranslation1", false},
                                           FocusCase{"TheComponentItself", "FormStorage1", false},
                                           FocusCase{"NoSuchName", "txtText2", false},
                                           FocusCase{"Empty", "", false},
                                           FocusCase{"Missing", std::nullopt, false}),
                         [](const auto& info) { return info.param.label; });

TEST_F(StoredSettingsTest, AHiddenControlDoesNotTakeTheFocus) {
    Store("ActiveControl", "txtText");
    Start([] {
        frmGlyphora->SetActiveControl(frmGlyphora->sbTranslation);
        // The name is right and the control exists, but it is hidden before the restore comes to
        // the focus.
        frmGlyphora->txtText->SetVisible(false);
    });
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
}

TEST_F(StoredSettingsTest, ClosingWhileMinimisedStoresShowCmd2AndTheNextStartIsNormal) {
    Start();
    // The window is moved before it is minimised, so the next start shows that the close stored
    // this normal position and not that of the minimised window.
    ui::Move(frmGlyphora, {150, 160});
    ui::Minimize(frmGlyphora);
    ASSERT_TRUE(frmGlyphora->Minimized());
    Quit();
    EXPECT_EQ(Stored("ShowCmd"), "2");

    Start();
    EXPECT_FALSE(frmGlyphora->Minimized());
    EXPECT_EQ(Position(), TPoint(150, 160));
    Quit();
    EXPECT_EQ(Stored("ShowCmd"), "1");
}

TEST_F(StoredSettingsTest, AnOlderVersionRestoresNothingAndTheCloseWritesEverythingAgain) {
    StoreEverything();
    // The window's own version is 0, so -1 counts as older and the restore ends before it applies
    // anything.
    Store("FormVersion", "-1");
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(Position(), TPoint(380, 349));
    EXPECT_EQ(Colour(), clWindow);
    EXPECT_EQ(Text(), kDefaultText);
    // The box holds the default text, yet cell 1 does not show its T: the restore handler, which
    // does the first render, did not run.
    EXPECT_EQ(CellCentre(1), Rgb(kBlankColour));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    Quit();
    EXPECT_EQ(Stored("FormVersion"), "0");
    // The first eight characters are the corner, "380,349,". The edges after it depend on the
    // window's frame. A missing value becomes an empty text and fails the comparison.
    EXPECT_EQ(Stored("NormPos").value_or("").substr(0, 8), "380,349,");
    EXPECT_EQ(Stored("ActiveControl"), "txtText");
    EXPECT_EQ(Stored("sbTranslation_Color"), "-2147483643");
    EXPECT_EQ(Stored("txtText_Text"), kDefaultText);
    EXPECT_EQ(Stored("Visible"), "0");
}

// A value of another type than the one the restore reads (a hand-edited file, another program)
// is reported and restores nothing more, as an older version does; the close then stores the
// whole set over it, so the next start is clean and brings back what was typed.
TEST_F(StoredSettingsTest, AValueOfAnotherTypeIsReportedOnceAndTheCloseStoresOverIt) {
    // The cases share one set of settings and run in this order, each on top of what the close of
    // the one before it stored.
    const std::vector<std::pair<std::string, settings::Value>> cases = {
        {"FormVersion", settings::Value::dword(0)},
        {"Flags", settings::Value::dword(0)},
        // Read before the plain name, which an earlier case's close stored.
        {"NormPos" + settings::ResolutionSuffix(), settings::Value{settings::kRegBinary, {1, 2}}},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        StoreEverything();
        // Written after StoreEverything so that this one value is wrong among good ones, which
        // must then not be restored either.
        Settings().write(kSection, name, value);
        errors.clear();
        Start();
        EXPECT_EQ(errors, std::vector<std::string>{"Invalid data type for '" + name + "'"});
        EXPECT_EQ(renders, 0);
        EXPECT_EQ(Position(), TPoint(380, 349));
        EXPECT_EQ(Colour(), clWindow);
        EXPECT_EQ(Text(), kDefaultText);
        // A text that differs from the stored ABC proves that the close wrote the settings anew.
        frmGlyphora->txtText->SetText("CHANGED");
        Quit();
        EXPECT_TRUE(Stored(name)) << "stored again as text";
        EXPECT_EQ(Stored("txtText_Text"), "CHANGED");

        // The second start must report nothing, which shows that the close replaced the value of
        // the wrong type with a readable one.
        errors.clear();
        Start();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Text(), "CHANGED");
        Quit();
    }
}

TEST_F(StoredSettingsTest, AFocusedControlOfAnotherTypeIsReportedAndTheCloseStoresAgain) {
    StoreEverything();
    // The focus is read last, after the text was restored and the handler has rendered. So the
    // wrong type costs only the focus here: ABC is shown, and the two renders have taken place.
    Settings().write(kSection, "ActiveControl", settings::Value::dword(1));
    Start();
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid data type for 'ActiveControl'"});
    EXPECT_EQ(Text(), "ABC");
    EXPECT_EQ(renders, 2);
    Quit();
    EXPECT_EQ(Stored("ActiveControl"), "txtText");
}

TEST_F(StoredSettingsTest, AFailingRenderInTheRestoreHandlerSkipsTheFocusAndTheCloseStillStores) {
    // The file is broken before the start, so each render of the restored A fails at cell 1.
    dir.write("img/A.bmp", std::string("BM but not a picture at all"));
    Store("txtText_Text", "A");
    Store("ActiveControl", "sbTranslation");
    Start();
    // Once from setting the restored text, which the restore survives, once from the handler's
    // own render, which ends the restore.
    EXPECT_EQ(errors, std::vector<std::string>(2, "Bitmap image is not valid."));
    EXPECT_EQ(Text(), "A");
    // The stored name was sbTranslation. The restore ended before it read that name, so the text
    // box keeps its default focus, and the close stores that over the old value.
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    Quit();
    EXPECT_EQ(Stored("Visible"), "0");
    EXPECT_EQ(Stored("ActiveControl"), "txtText");
}

TEST_F(StoredSettingsTest, ADestructionWithoutAClosingStoresWithVisibleSetTo1) {
    Start();
    frmGlyphora->txtText->SetText("ABC");
    // No close came before, so the destruction itself stores the full set. The window still counts
    // as visible then, hence 1 where a close stores 0.
    Destroy();
    EXPECT_EQ(Stored("Visible"), "1");
    EXPECT_EQ(Stored("txtText_Text"), "ABC");
    EXPECT_EQ(StoredNames().size(), 12u);
}

TEST_F(StoredSettingsTest, AWindowNeverShownStoresNothing) {
    StoreEverything();
    const auto before = StoredValues();
    // Created but not shown, the window has not restored anything. Storing now would replace the
    // user's settings with the designed values, so neither the close nor the destruction may
    // write.
    Application->CreateForm(frmGlyphora);
    Close();
    Destroy();
    EXPECT_EQ(StoredValues(), before);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace glyphora::test
