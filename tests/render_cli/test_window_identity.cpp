// glyphora-render's default picture is the window's saved file, byte for byte: the text typed
// into the real window (upper-cased and cut there), saved through its dialog, against the
// program given the same text as typed, the same picture folder and the same background.
#include "run_program.h"
#include "support/scratch_dir.h"
#include "toolkit/dialogs.h"
#include "toolkit/qt/native.h"
#include "window_fixture.h"

#include <QTest>

namespace glyphora::test {
namespace {

struct Identity {
    const char* name;
    const char* typed;
    const char* shown; // what the window's text box holds after the typing
    TColor colour;
    std::vector<std::string> options;
    std::vector<std::string> sequences; // pictures in the folder's sequences subfolder
};

const Identity kIdentities[] = {
    // The window's default colour is the CLI's default background.
    {"DefaultBackground",
     "translator by talven design",
     "TRANSLATOR BY TALVEN DESIGN",
     clWindow,
     {},
     {}},
    // ß and ΐ have no one-to-one capital and stay as they are.
    {"ChosenBackgroundLongTextAndLettersWithoutCapital",
     "straße ábc жд ΐ tail that runs past the fortieth cell ab",
     "STRAßE ÁBC ЖД ΐ TAIL THAT RUNS PAST THE ",
     kBackground,
     {"--background", "#123456"},
     {}},
    // Sequence pictures, the longest first, matched whatever the case of their names.
    {"SequencePictures",
     "the thing: then, the rest",
     "THE THING: THEN, THE REST",
     kBackground,
     {"--background", "#123456"},
     {"TH", "the", "INg", "EN,"}},
};

class WindowIdentityTest : public WindowTest, public ::testing::WithParamInterface<Identity> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("TRANSLOBYVEDIGHFUC"))
            WriteLetter(c);
        WritePicture("Ж.bmp", SolidPicture(rgb(90, 90, 0), 9, 4));
        WritePicture("Ι.bmp", SolidPicture(rgb(0, 90, 90)));
        WritePicture("Á.bmp", SolidPicture(rgb(90, 0, 90), 60, 70));
        CreateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detail::WidgetOf(frmGlyphora)));
        TSaveDialog::SetExecutor([this](TSaveDialog& dialog) {
            dialog.FileName = dir.folder() + "window.bmp";
            return true;
        });
    }
    void TearDown() override {
        TSaveDialog::SetExecutor({});
        WindowTest::TearDown();
    }
};

TEST_P(WindowIdentityTest, TheProgramWritesTheWindowsSavedFile) {
    const Identity& identity = GetParam();
    int shade = 0;
    for (const std::string& sequence : identity.sequences) {
        shade += 40;
        WritePicture("sequences/" + sequence + ".bmp",
                     SolidPicture(rgb(shade, 200 - shade, 90), 8, 6));
    }
    frmGlyphora->sbTranslation->SetColor(identity.colour);
    frmGlyphora->txtText->SetText("");
    ui::Type(frmGlyphora->txtText, identity.typed);
    ASSERT_EQ(frmGlyphora->txtText->Text(), identity.shown);
    frmGlyphora->img1DblClick(nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();

    std::vector<std::string> args = identity.options;
    args.insert(args.end(),
                {"--pictures", ImgFolder(), "-o", dir.folder() + "program.bmp", identity.typed});
    const ProgramRun run = runRenderProgram(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::uint8_t> saved = readFileBytes(dir.folder() + "window.bmp");
    ASSERT_EQ(saved.size(), 598834u);
    EXPECT_TRUE(saved == readFileBytes(dir.folder() + "program.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowIdentityTest, ::testing::ValuesIn(kIdentities),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace glyphora::test
