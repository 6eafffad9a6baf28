// The stored settings of the main window, driven through the real window: each test starts the
// window as the program does (creation, then the show that restores), closes it and destroys
// it, and reads what the registry file holds in between.
#include "mainwindow/uGlyphora.h"
#include "test_form_storage_fixture.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::test {
namespace {

const std::string kDefaultText = TfrmGlyphora::kDefaultText;

class StoredSettingsTest : public ConfigFolderTest {
protected:
    void TearDown() override {
        Destroy();
        ConfigFolderTest::TearDown();
    }

    // Creates the main window and shows it; beforeShow runs in between, while the window
    // exists and nothing has been restored yet.
    void Start(const std::function<void()>& beforeShow = {}) {
        renders = 0;
        Application->CreateForm(frmGlyphora);
        // Every render ends by loading cell 40; FormCreate's loads are behind us here.
        TPicture* last = frmGlyphora->imgCells[40]->Picture();
        last->OnChange = [this, changed = last->OnChange] {
            ++renders;
            changed();
        };
        if (beforeShow)
            beforeShow();
        frmGlyphora->Show();
    }
    void Close() { frmGlyphora->Close(); }
    void Destroy() {
        if (frmGlyphora) {
            frmGlyphora->Free();
            frmGlyphora = nullptr;
        }
    }
    // The user closes the window and the program ends.
    void Quit() {
        Close();
        Destroy();
    }

    QPoint Position() const { return {frmGlyphora->Left(), frmGlyphora->Top()}; }
    TColor Colour() const { return frmGlyphora->sbTranslation->Color(); }
    std::string Text() const { return frmGlyphora->txtText->Text(); }
    // The colour that cell k's picture shows in its middle.
    QRgb CellCentre(int k) const {
        return frmGlyphora->imgCells[k]->Picture()->Bitmap()->Pixels().at(27, 27) | 0xFF000000u;
    }
    static QRgb Rgb(graphics::Pixel p) { return QRgb(p | 0xFF000000u); }

    // A registry with every value a restore reads, none of them the window's own.
    void StoreEverything() {
        Store("FormVersion", "0");
        Store("NormPos", "100,200,711,500");
        Store("ActiveControl", "sbTranslation");
        Store("sbTranslation_Color", "255");
        Store("txtText_Text", "ABC");
    }

    int renders = 0;
};

TEST_F(StoredSettingsTest, FirstStartShowsTheDesignedWindowAndCloseStoresAllTwelveValues) {
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Position(), QPoint(380, 349));
    EXPECT_EQ(Colour(), clWindow);
    EXPECT_EQ(Text(), kDefaultText);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('T')));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    // The restore opened the settings key, creating it; the section comes with the store.
    EXPECT_TRUE(Settings().keyExists(kSettingsKey));
    EXPECT_FALSE(Settings().keyExists(kSection));

    const int right = 380 + frmGlyphora->Width();
    const int bottom = 349 + frmGlyphora->Height();
    Close();
    const std::string normPos = "380,349," + std::to_string(right) + "," + std::to_string(bottom);
    const std::vector<std::pair<std::string, std::string>> expected = {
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
    const std::string afterClose = RegistryText();
    Destroy();
    EXPECT_EQ(RegistryText(), afterClose);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredSettingsTest, ARestartBringsBackPositionColourTextAndFocus) {
    Start();
    detail::WidgetOf(frmGlyphora)->move(123, 45);
    frmGlyphora->sbTranslation->SetColor(clRed);
    frmGlyphora->txtText->SetText("HELLO");
    frmGlyphora->SetActiveControl(frmGlyphora->sbTranslation);
    Quit();

    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Position(), QPoint(123, 45));
    EXPECT_EQ(Colour(), clRed);
    EXPECT_EQ(Text(), "HELLO");
    EXPECT_EQ(CellCentre(1), Rgb(LetterColour('H')));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
    EXPECT_EQ(renders, 2);
}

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
    Quit();
    EXPECT_EQ(Stored("txtText_Text"), GetParam().stored);
    Start();
    EXPECT_EQ(Text(), GetParam().shown);
}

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

TEST_P(StoredColourTest, SetsTheBackgroundAndANonNumberIsBlack) {
    if (GetParam().stored)
        Store("sbTranslation_Color", *GetParam().stored);
    Start();
    EXPECT_EQ(Colour(), GetParam().shown);
    EXPECT_TRUE(errors.empty());
}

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

struct PositionCase {
    const char* label;
    std::map<std::string, std::string> stored; // "@" stands for the resolution suffix
    QPoint shown;
};

class StoredPositionTest : public StoredSettingsTest,
                           public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StoredPositionTest, PutsTheWindowAtTheStoredCornerWithItsOwnSize) {
    for (const auto& [name, text] : GetParam().stored) {
        std::string full = name;
        if (full.back() == '@')
            full.replace(full.size() - 1, 1, settings::ResolutionSuffix());
        Store(full, text);
    }
    Start();
    const TSize size = frmGlyphora->FrameRect().Size();
    EXPECT_EQ(Position(), GetParam().shown);
    EXPECT_EQ(frmGlyphora->FrameRect().Size(), size);
    EXPECT_EQ(detail::WidgetOf(frmGlyphora)->size(), QSize(611, 273));
    EXPECT_TRUE(errors.empty());
}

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
    Store("PixelsPerInch", std::to_string(ScreenPixelsPerInch() + 24));
    Start();
    EXPECT_EQ(Position(), QPoint(380, 349));
    EXPECT_EQ(Colour(), clRed);
    EXPECT_EQ(Text(), "ABC");
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredSettingsTest, PositionsAtTheSamePixelDensityAreRestored) {
    StoreEverything();
    Store("PixelsPerInch", std::to_string(ScreenPixelsPerInch()));
    Start();
    EXPECT_EQ(Position(), QPoint(100, 200));
}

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
    Start([] { frmGlyphora->SetActiveControl(frmGlyphora->sbTranslation); });
    EXPECT_EQ(frmGlyphora->ActiveControl(), GetParam().focusesText
                                                ? static_cast<TWinControl*>(frmGlyphora->txtText)
                                                : frmGlyphora->sbTranslation);
    EXPECT_TRUE(errors.empty());
}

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
        frmGlyphora->txtText->SetVisible(false);
    });
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->sbTranslation);
}

TEST_F(StoredSettingsTest, ClosingWhileMinimisedStoresShowCmd2AndTheNextStartIsNormal) {
    Start();
    detail::WidgetOf(frmGlyphora)->move(150, 160);
    detail::WidgetOf(frmGlyphora)->showMinimized();
    ASSERT_TRUE(frmGlyphora->Minimized());
    Quit();
    EXPECT_EQ(Stored("ShowCmd"), "2");

    Start();
    EXPECT_FALSE(frmGlyphora->Minimized());
    EXPECT_EQ(Position(), QPoint(150, 160));
    Quit();
    EXPECT_EQ(Stored("ShowCmd"), "1");
}

TEST_F(StoredSettingsTest, AnOlderVersionRestoresNothingAndTheCloseWritesEverythingAgain) {
    StoreEverything();
    Store("FormVersion", "-1");
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(Position(), QPoint(380, 349));
    EXPECT_EQ(Colour(), clWindow);
    EXPECT_EQ(Text(), kDefaultText);
    EXPECT_EQ(CellCentre(1), Rgb(graphics::rgb(192, 192, 192)));
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    Quit();
    EXPECT_EQ(Stored("FormVersion"), "0");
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
    const std::vector<std::pair<std::string, settings::Value>> cases = {
        {"FormVersion", settings::Value::dword(0)},
        {"Flags", settings::Value::dword(0)},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        StoreEverything();
        Settings().write(kSection, name, value);
        errors.clear();
        Start();
        EXPECT_EQ(errors, std::vector<std::string>{"Invalid data type for '" + name + "'"});
        EXPECT_EQ(renders, 0);
        EXPECT_EQ(Position(), QPoint(380, 349));
        EXPECT_EQ(Colour(), clWindow);
        EXPECT_EQ(Text(), kDefaultText);
        frmGlyphora->txtText->SetText("CHANGED");
        Quit();
        EXPECT_TRUE(Stored(name)) << "stored again as text";
        EXPECT_EQ(Stored("txtText_Text"), "CHANGED");

        errors.clear();
        Start();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Text(), "CHANGED");
        Quit();
    }
}

TEST_F(StoredSettingsTest, AFocusedControlOfAnotherTypeIsReportedAndTheCloseStoresAgain) {
    StoreEverything();
    Settings().write(kSection, "ActiveControl", settings::Value::dword(1));
    Start();
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid data type for 'ActiveControl'"});
    EXPECT_EQ(Text(), "ABC");
    EXPECT_EQ(renders, 2);
    Quit();
    EXPECT_EQ(Stored("ActiveControl"), "txtText");
}

TEST_F(StoredSettingsTest, AFailingRenderInTheRestoreHandlerSkipsTheFocusAndTheCloseStillStores) {
    dir.write("img/A.bmp", std::string("BM but not a picture at all"));
    Store("txtText_Text", "A");
    Store("ActiveControl", "sbTranslation");
    Start();
    // Once from setting the restored text, which the restore survives, once from the handler's
    // own render, which ends the restore.
    EXPECT_EQ(errors, std::vector<std::string>(2, "Bitmap image is not valid."));
    EXPECT_EQ(Text(), "A");
    EXPECT_EQ(frmGlyphora->ActiveControl(), frmGlyphora->txtText);
    Quit();
    EXPECT_EQ(Stored("Visible"), "0");
    EXPECT_EQ(Stored("ActiveControl"), "txtText");
}

// A registry whose disk is full for its first `failures` replacements of the file.
Registry FailingRegistry(const fs::path& file, int failures) {
    settings::WriteSeam seam;
    auto left = std::make_shared<int>(failures);
    seam.write = [left](int fd, const void* data, std::size_t size) -> std::ptrdiff_t {
        if (*left > 0) {
            --*left;
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    return Registry(file, seam);
}

// The store is one update: when the file cannot take it, nothing of it is stored, and the failure
// is that of its first value, where a registry refusing every write fails. The destruction then
// stores the whole set, with "Visible" set to "1".
TEST_F(StoredSettingsTest, AStoreThatCannotBeWrittenIsReportedAtCloseAndTriedAgainAtDestruction) {
    Store("txtText_Text", "OLD");
    Start([this] { frmGlyphora->FormStorage1->SetRegistry(FailingRegistry(registryFile, 1)); });
    frmGlyphora->txtText->SetText("NEW");
    const std::string before = RegistryText();
    Close();
    // A message that ends in a quote gets no full stop.
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to set data for 'FormVersion'"});
    EXPECT_EQ(RegistryText(), before);
    Destroy();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Stored("Visible"), "1");
    EXPECT_EQ(Stored("txtText_Text"), "NEW");
    EXPECT_EQ(StoredNames().size(), 12u);
}

TEST_F(StoredSettingsTest, ASectionThatCannotBeCreatedIsReportedAtCloseAndAgainAtDestruction) {
    Settings().createKey(kSettingsKey);
    Start([this] {
        frmGlyphora->FormStorage1->SetRegistry(
            FailingRegistry(registryFile, std::numeric_limits<int>::max()));
    });
    const std::string before = RegistryText();
    Close();
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to create key Glyphora."});
    Destroy();
    EXPECT_EQ(errors, std::vector<std::string>(2, "Failed to create key Glyphora."));
    EXPECT_EQ(RegistryText(), before);
}

TEST_F(StoredSettingsTest, ASettingsKeyThatCannotBeCreatedKeepsTheWindowsOwnSettingsSilently) {
    // The registry file's folder is a file: nothing can be read or written there.
    dir.write("config/glyphora", std::string("in the way"));
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Text(), kDefaultText);
    EXPECT_EQ(renders, 1);
    frmGlyphora->txtText->SetText("ABC");
    Quit();
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoredSettingsTest, ADestructionWithoutAClosingStoresWithVisibleSetTo1) {
    Start();
    frmGlyphora->txtText->SetText("ABC");
    Destroy();
    EXPECT_EQ(Stored("Visible"), "1");
    EXPECT_EQ(Stored("txtText_Text"), "ABC");
    EXPECT_EQ(StoredNames().size(), 12u);
}

TEST_F(StoredSettingsTest, AWindowNeverShownStoresNothing) {
    StoreEverything();
    const std::string before = RegistryText();
    Application->CreateForm(frmGlyphora);
    Close();
    Destroy();
    EXPECT_EQ(RegistryText(), before);
    EXPECT_TRUE(errors.empty());
}

// Kept aside without a message box, but said in one line on standard error that names the kept
// file.
TEST_F(StoredSettingsTest, ABrokenRegistryFileIsKeptAsideAndTheWindowStartsAfresh) {
    dir.write("config/glyphora/registry.reg", std::string("not a registry file\n"));
    ::testing::internal::CaptureStderr();
    Start();
    Quit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Stored("txtText_Text"), kDefaultText);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(registryFile.parent_path()))
        if (entry.path().filename().string().starts_with("registry.reg.broken-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.ends_with("\n")) << said;
    EXPECT_NE(said.find(kept[0].string()), std::string::npos) << said;
}

// Opening a settings key that exists writes nothing: the file keeps its bytes (here the CR LF
// line ends of a file edited elsewhere), its inode and its time.
TEST_F(StoredSettingsTest, AStartWithTheKeyInPlaceWritesNothing) {
    StoreEverything();
    std::string crlf;
    for (char c : RegistryText())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("config/glyphora/registry.reg", crlf);
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, registryFile.c_str(), longAgo, 0), 0);
    struct stat before, after;
    ASSERT_EQ(::stat(registryFile.c_str(), &before), 0);
    Start();
    EXPECT_EQ(Text(), "ABC");
    ASSERT_EQ(::stat(registryFile.c_str(), &after), 0);
    EXPECT_EQ(RegistryText(), crlf);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_TRUE(errors.empty());
}

// The store at close replaces the file once, and until then the file holds the old set whole: a
// crash at any point of the store leaves the old set or the new one.
TEST_F(StoredSettingsTest, TheStoreAtCloseReplacesTheFileOnceOverTheOldSet) {
    StoreEverything();
    const std::string before = RegistryText();
    std::vector<std::string> atTheRename;
    Start([&] {
        settings::WriteSeam seam;
        seam.beforeRename = [&] { atTheRename.push_back(RegistryText()); };
        frmGlyphora->FormStorage1->SetRegistry(Registry(registryFile, seam));
    });
    frmGlyphora->txtText->SetText("NEW");
    Close();
    EXPECT_EQ(atTheRename, std::vector<std::string>{before});
    EXPECT_EQ(Stored("txtText_Text"), "NEW");
    EXPECT_EQ(StoredNames().size(), 12u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace glyphora::test
