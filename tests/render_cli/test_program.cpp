// glyphora-render as a process: the pictures it writes (read back with libpng and our BMP
// reader), its errors and exit statuses, and batches.
#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "render/translation.h"
#include "run_program.h"
#include "support/bmp_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glyphora::test {
namespace {

namespace fs = std::filesystem;
using graphics::Bitmap;
using graphics::Pixel;
using graphics::rgb;

constexpr Pixel kKey = rgb(0, 255, 0);
constexpr Pixel kBackground = rgb(0x12, 0x34, 0x56);
const std::string kBackgroundOption = "#123456";

// width x height of colour, its bottom-left pixel the transparent key.
Bitmap Solid(Pixel colour, int width = 5, int height = 5) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(std::size_t(width * height), colour);
    b.pixels[std::size_t((height - 1) * width)] = kKey;
    return b;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // 0xAARRGGBB
};

Decoded ReadPng(const std::string& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw std::runtime_error(png.message);
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, samples.data(), 0, nullptr))
        throw std::runtime_error(png.message);
    Decoded d{int(png.width), int(png.height), {}};
    for (std::size_t i = 0; i < samples.size(); i += 4)
        d.pixels.push_back(Pixel(samples[i + 3]) << 24 | Pixel(samples[i]) << 16 |
                           Pixel(samples[i + 1]) << 8 | Pixel(samples[i + 2]));
    return d;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("blank.bmp", Solid(rgb(192, 192, 192)));
        Write("A.bmp", Solid(rgb(200, 0, 0)));
        Write("b.bmp", Solid(rgb(0, 0, 200), 7, 3));
        Write("Ж.bmp", Solid(rgb(90, 90, 0)));
        dir.write("img/X.bmp", std::string(100, 'z')); // no BM signature
    }
    void Write(const std::string& name, const Bitmap& picture) {
        dir.write("img/" + name, writeBmp(picture, BmpForm(24)));
    }
    std::string Folder() const { return dir.folder() + "img/"; }
    std::string Out(const std::string& name) const { return dir.folder() + name; }
    ProgramRun Run(std::vector<std::string> args, const std::string& input = {}) const {
        args.insert(args.begin(), {"--pictures", Folder()});
        return runRenderProgram(args, input);
    }
    std::string Read(const std::string& name) const { return Text(readFileBytes(Out(name))); }

    ScratchDir dir;
};

// What the window saves for a text already upper-cased and cut, made by the library.
std::string WindowPicture(const std::string& folder, std::u32string text, Pixel background) {
    render::CellPictures cells;
    const auto paths = render::cellPicturePaths(folder, text);
    for (std::size_t k = 0; k < cells.size(); ++k)
        cells[k] = render::loadCellPicture(paths[k]);
    return Text(
        graphics::encodeBmp(render::savedPicture(render::composeArea(cells, background)), 32));
}

TEST_F(ProgramTest, ABmpIsTheSavedPictureOfTheTextUpperCasedAndCut) {
    const std::string text = "ab жq?" + std::string(40, 'a');
    const ProgramRun run = Run({"-o", Out("out.bmp"), "--background", kBackgroundOption, text});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "glyphora-render: warning: the text has 46 characters; the window layout "
                       "shows the first 40 (use --layout fit for all)\n");
    const std::u32string cut = (U"AB ЖQ?" + std::u32string(40, U'A')).substr(0, 40);
    EXPECT_EQ(Read("out.bmp"), WindowPicture(Folder(), cut, kBackground));
}

// The alphabets listed with their folders, Default first, and one chosen by name draws as its
// folder given with --pictures does; a name that is no alphabet is a usage error.
TEST_F(ProgramTest, AlphabetsAreListedWithTheirFoldersAndChosenByName) {
    ScopedEnv data("XDG_DATA_HOME", dir.folder() + "data");
    const std::string alphabets = dir.folder() + "data/glyphora/alphabets/";
    dir.write("data/glyphora/img/blank.bmp", writeBmp(Solid(rgb(1, 1, 1)), BmpForm(24)));
    dir.write("data/glyphora/alphabets/runes/blank.bmp",
              writeBmp(Solid(rgb(2, 2, 2)), BmpForm(24)));
    dir.write("data/glyphora/alphabets/runes/A.bmp", writeBmp(Solid(rgb(0, 200, 0)), BmpForm(24)));
    std::filesystem::create_directories(dir.path() / "data/glyphora/alphabets/Cipher 2");
    dir.write("data/glyphora/alphabets/notes.txt", std::string("no alphabet"));

    const ProgramRun list = runRenderProgram({"--list-alphabets"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.out, "Default\t" + dir.folder() + "data/glyphora/img/\nCipher 2\t" + alphabets +
                            "Cipher 2/\nrunes\t" + alphabets + "runes/\n");

    ASSERT_EQ(runRenderProgram({"--alphabet", "runes", "-o", Out("named.bmp"), "AB"}).status, 0);
    ASSERT_EQ(
        runRenderProgram({"--pictures", alphabets + "runes", "-o", Out("given.bmp"), "AB"}).status,
        0);
    EXPECT_EQ(Read("named.bmp"), Read("given.bmp"));
    ASSERT_EQ(runRenderProgram({"--alphabet=Default", "-o", Out("default.bmp"), "AB"}).status, 0);
    EXPECT_NE(Read("default.bmp"), Read("named.bmp"));

    for (const char* name : {"nope", "notes.txt", "..", "../alphabets/runes"}) {
        const ProgramRun run = runRenderProgram({"--alphabet", name, "-o", Out("x.bmp"), "AB"});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "glyphora-render: --alphabet: no alphabet '" + std::string(name) +
                               "'\nTry 'glyphora-render --help' for more information.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(Out("x.bmp")));
}

TEST_F(ProgramTest, StandardOutputGetsTheFileBytes) {
    ASSERT_EQ(Run({"-o", Out("out.png"), "AB"}).status, 0);
    const ProgramRun run = Run({"-o", "-", "--format", "png", "AB"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Read("out.png"));
}

TEST_F(ProgramTest, APngReadsBackAsTheBmpsPixels) {
    for (const std::string scale : {"1", "3"}) {
        ASSERT_EQ(
            Run({"-o", Out("out.bmp"), "--background", kBackgroundOption, "--scale", scale, "AbЖ"})
                .status,
            0);
        ASSERT_EQ(
            Run({"-o", Out("out.png"), "--background", kBackgroundOption, "--scale", scale, "AbЖ"})
                .status,
            0);
        const Bitmap bmp = graphics::loadBmpFile(Out("out.bmp"));
        const Decoded png = ReadPng(Read("out.png"));
        EXPECT_EQ(png.width, 611 * std::stoi(scale));
        EXPECT_EQ(png.height, 245 * std::stoi(scale));
        EXPECT_EQ(png.pixels, bmp.pixels) << "scale " << scale;
    }
}

TEST_F(ProgramTest, ATransparentBackgroundIsAlphaZeroWhereTheBackgroundShows) {
    ASSERT_EQ(Run({"-o", Out("out.bmp"), "--background", kBackgroundOption, "AbЖ"}).status, 0);
    const ProgramRun run = Run({"-o", Out("out.png"), "--background", "transparent", "AbЖ"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bitmap bmp = graphics::loadBmpFile(Out("out.bmp"));
    const Decoded png = ReadPng(Read("out.png"));
    ASSERT_EQ(png.pixels.size(), bmp.pixels.size());
    std::size_t clear = 0;
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
        if (bmp.pixels[i] == kBackground) {
            ++clear;
            EXPECT_EQ(png.pixels[i] >> 24, 0u) << "pixel " << i;
        } else {
            ASSERT_EQ(png.pixels[i], bmp.pixels[i]) << "pixel " << i;
        }
    }
    // The margins, the gaps and each picture's key pixel.
    EXPECT_GT(clear, std::size_t(611 * 245 - 40 * 55 * 55));
}

TEST_F(ProgramTest, AScaledPictureIsStretchedFromItsOwnPixels) {
    // One-pixel stripes: a 55-pixel version doubled would lose every other one.
    Bitmap stripes = Solid(rgb(0, 0, 0), 110, 110);
    for (int y = 0; y < 110; ++y)
        for (int x = 1; x < 110; x += 2)
            stripes.pixels[std::size_t(y * 110 + x)] = rgb(255, 255, 255);
    stripes.pixels[std::size_t(109 * 110)] = kKey;
    Write("S.bmp", stripes);
    const ProgramRun run = Run({"-o", Out("s.png"), "--layout", "fit", "--scale", "2", "s"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Decoded png = ReadPng(Read("s.png"));
    ASSERT_EQ(png.width, 110);
    ASSERT_EQ(png.height, 110);
    EXPECT_EQ(png.pixels[0], rgb(0, 0, 0));
    EXPECT_EQ(png.pixels[1], rgb(255, 255, 255));
    EXPECT_EQ(png.pixels[109 * 110], rgb(255, 255, 255)); // the key shows the background
}

TEST_F(ProgramTest, TheFitLayoutHoldsTheTextsCellsAlone) {
    struct Fit {
        std::size_t length;
        int width;
        int height;
    };
    // Rows of ten at the window's steps; after four rows the next block starts 60 lower.
    const Fit kFits[] = {{1, 55, 55}, {3, 177, 55}, {12, 599, 113}, {45, 599, 291}};
    for (const Fit& fit : kFits) {
        const ProgramRun run =
            Run({"-o", Out("fit.png"), "--layout", "fit", std::string(fit.length, 'a')});
        ASSERT_EQ(run.status, 0) << run.err;
        const Decoded png = ReadPng(Read("fit.png"));
        EXPECT_EQ(png.width, fit.width) << fit.length;
        EXPECT_EQ(png.height, fit.height) << fit.length;
        // The last cell's picture is drawn at its corner.
        const std::size_t last = fit.length - 1;
        const int left = render::kColumnX[last % 10] - render::kColumnX[0];
        const int top = int(last / 40) * 236 + render::kRowY[last / 10 % 4] - render::kRowY[0];
        EXPECT_EQ(png.pixels[std::size_t(top * png.width + left)], rgb(200, 0, 0)) << fit.length;
    }
}

// The options reach the picture: right to left, B's picture (blue) comes first, and the gap
// leaves the background between the two cells.
TEST_F(ProgramTest, TheFitLayoutsDirectionAndGapReachThePicture) {
    const ProgramRun run = Run({"-o", Out("rtl.png"), "--layout", "fit", "--direction", "rtl",
                                "--gap", "10", "--background", kBackgroundOption, "AB"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Decoded png = ReadPng(Read("rtl.png"));
    ASSERT_EQ(png.width, 120);
    ASSERT_EQ(png.height, 55);
    EXPECT_EQ(png.pixels[0], rgb(0, 0, 200));
    EXPECT_EQ(png.pixels[60], kBackground);
    EXPECT_EQ(png.pixels[119], rgb(200, 0, 0));
}

// ---- failures ----

struct Failure {
    const char* name;
    std::vector<std::string> args; // "@" stands for the scratch folder
    int status;
    std::string err; // "@" stands for the scratch folder
};

const std::string kTry = "\nTry 'glyphora-render --help' for more information.\n";

const Failure kFailures[] = {
    {"MissingBlank",
     {"--pictures", "@empty", "-o", "@out.bmp", "A"},
     1,
     "glyphora-render: Cannot open file @empty/blank.bmp\n"},
    {"BrokenPicture",
     {"-o", "@out.bmp", "AX"},
     1,
     "glyphora-render: @img/X.bmp: Bitmap image is not valid\n"},
    {"BrokenPictureToStandardOutput",
     {"-o", "-", "--format", "bmp", "x"},
     1,
     "glyphora-render: @img/X.bmp: Bitmap image is not valid\n"},
    {"OutputFolderMissing",
     {"-o", "@none/out.bmp", "A"},
     1,
     "glyphora-render: cannot create @none/out.bmp: its folder does not exist\n"},
    {"EmptyTextInFit",
     {"-o", "@out.png", "--layout", "fit", ""},
     1,
     "glyphora-render: The text is empty: the fit layout has nothing to draw\n"},
    {"FitTextTooLong",
     {"-o", "@out.png", "--layout", "fit", "--scale", "8", std::string(20000, 'a')},
     1,
     "glyphora-render: The text is too long for one picture: 20000 characters at scale 8\n"},
    {"UnknownOption",
     {"-o", "@out.bmp", "--colour", "red", "A"},
     2,
     "glyphora-render: unknown option '--colour'" + kTry},
    {"TransparentBmp",
     {"-o", "@out.bmp", "--background", "transparent", "A"},
     2,
     "glyphora-render: a transparent background needs PNG output" + kTry},
    {"ScaleOutOfRange",
     {"-o", "@out.png", "--scale", "12", "A"},
     2,
     "glyphora-render: option '--scale' takes a whole number from 1 to 8, not '12'" + kTry},
};

class FailureTest : public ProgramTest, public ::testing::WithParamInterface<Failure> {};

std::string WithFolder(std::string s, const std::string& folder) {
    for (std::size_t at; (at = s.find('@')) != std::string::npos;)
        s.replace(at, 1, folder);
    return s;
}

TEST_P(FailureTest, ReportsTheMessageAndLeavesTheOutputAsItWas) {
    const std::string old = "an older file";
    fs::create_directory(Out("empty"));
    dir.write("out.bmp", old);
    dir.write("out.png", old);
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(WithFolder(arg, dir.folder()));
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, WithFolder(GetParam().err, dir.folder()));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read("out.bmp"), old);
    EXPECT_EQ(Read("out.png"), old);
    EXPECT_FALSE(fs::exists(Out("none")));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, ATextWithCharactersWithoutPicturesIsNoError) {
    const ProgramRun run = Run({"-o", Out("out.bmp"), "A/:q€"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(Out("out.bmp")));
}

// Relative to the working folder, a picture is named as the user named its folder.
TEST_F(ProgramTest, APictureThatDoesNotReadIsNamedAsTheFolderWasGiven) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const ProgramRun run = runRenderProgram({"--pictures", "img", "-o", "out.bmp", "X"});
    fs::current_path(before);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glyphora-render: img/X.bmp: Bitmap image is not valid\n");
}

// ---- sequence pictures ----

constexpr Pixel kThColour = rgb(0, 150, 60);
constexpr Pixel kEColour = rgb(250, 200, 0);

TEST_F(ProgramTest, ASequencePictureFillsOneCellForItsCharacters) {
    Write("E.bmp", Solid(kEColour));
    Write("T.bmp", Solid(rgb(1, 1, 1)));
    Write("sequences/TH.bmp", Solid(kThColour, 9, 9));
    const ProgramRun run = Run({"-o", Out("out.bmp"), "--layout", "fit", "the"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bitmap picture = graphics::loadBmpFile(Out("out.bmp"));
    // Two cells, not three: TH, then E.
    ASSERT_EQ(picture.width, 61 + 55);
    ASSERT_EQ(picture.height, 55);
    const auto at = [&](int x, int y) {
        return picture.pixels[std::size_t(y * picture.width + x)];
    };
    for (const int y : {0, 27}) {
        EXPECT_EQ(at(0, y), kThColour | graphics::kOpaque) << y;
        EXPECT_EQ(at(54, y), kThColour | graphics::kOpaque) << y;
        EXPECT_EQ(at(61, y), kEColour | graphics::kOpaque) << y;
        EXPECT_EQ(at(115, y), kEColour | graphics::kOpaque) << y;
    }
}

TEST_F(ProgramTest, ASequencePictureThatDoesNotReadIsNamed) {
    dir.write("img/sequences/AB.bmp", std::string("BM too short"));
    const ProgramRun run = Run({"-o", Out("out.bmp"), "ab"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glyphora-render: " + Folder() + "sequences/AB.bmp: Stream read error\n");
    EXPECT_FALSE(fs::exists(Out("out.bmp")));
}

// ---- --check and --sheet ----

// The fixture's folder and more: a clash, a sequence, files that no text reaches, a picture
// much larger than a cell (b.bmp, 7 x 3, is far from square).
class CheckTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Write("a.bmp", Solid(rgb(0, 200, 0)));
        Write("AB.bmp", Solid(rgb(0, 200, 0)));
        Write("ı.bmp", Solid(rgb(0, 200, 0)));
        Write("M.bmp", Solid(rgb(0, 200, 0), 300, 300));
        Write("sequences/TH.bmp", Solid(rgb(0, 200, 0)));
        Write("sequences/E.bmp", Solid(rgb(0, 200, 0)));
        dir.write("img/notes.txt", std::string("about the pictures"));
    }
};

TEST_F(CheckTest, TheReportNamesWhatTheFolderHoldsAndEachProblem) {
    const ProgramRun run = Run({"--check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Picture folder: " + Folder() +
                           "\n"
                           "Picture files: 11\n"
                           "Characters (5): U+0041–U+0042 (A–B), U+004D (M), U+0058 (X), "
                           "U+0416 (Ж)\n"
                           "Sequences (1): TH\n"
                           "Blank picture: blank.bmp\n"
                           "Do not read (1):\n"
                           "  X.bmp: Bitmap image is not valid\n"
                           "Clashes (1):\n"
                           "  A.bmp: A.bmp, a.bmp serve A: A.bmp is used\n"
                           "No text shows (4):\n"
                           "  AB.bmp: a picture of 2 characters belongs in sequences/\n"
                           "  notes.txt: not a .bmp file\n"
                           "  sequences/E.bmp: a sequence has 2 to 8 characters\n"
                           "  ı.bmp: a text is upper case, and ı becomes I\n"
                           "Odd sizes (2):\n"
                           "  M.bmp: 300 x 300, much larger than a cell (over 220 pixels a side)\n"
                           "  b.bmp: 7 x 3, far from square (one side over 2 times the other)\n"
                           "1 picture does not read.\n");
}

TEST_F(ProgramTest, TheCheckPassesWhenEveryPictureReadsAndTheBlankIsThere) {
    fs::remove(Folder() + "X.bmp");
    ProgramRun run = Run({"--check"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.ends_with("\nEvery picture reads.\n")) << run.out;
    fs::remove(Folder() + "blank.bmp");
    run = Run({"--check"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\nBlank picture: blank.bmp is missing; a cell without a picture "
                           "cannot be drawn\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\nEvery picture reads, but the blank picture is missing.\n"))
        << run.out;
    // A folder that is not there is the command line's mistake, as for every task.
    run = runRenderProgram({"--check", "--pictures", Out("none")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "glyphora-render: --pictures: no folder '" + Out("none") +
                           "'\nTry 'glyphora-render --help' for more information.\n");
}

TEST_F(ProgramTest, TheSheetShowsEveryPictureInCodePointOrderThenTheSequences) {
    fs::remove(Folder() + "X.bmp");
    Write("sequences/TH.bmp", Solid(rgb(0, 200, 0)));
    Write("K.bmp", Solid(rgb(0, 0, 0)));
    const ProgramRun run = Run({"--sheet", "-o", Out("sheet.bmp"), "--background", "#123456"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bitmap sheet = graphics::loadBmpFile(Out("sheet.bmp"));
    // A, B (from b.bmp), K (which also serves the Kelvin sign, drawn once), Ж, then TH: one row
    // of five cells, one line of labels.
    EXPECT_EQ(sheet.width, 8 + 5 * 55 + 4 * 8 + 8);
    EXPECT_EQ(sheet.height, 8 + 55 + 3 + 5 + 8);
    const auto at = [&](int x, int y) { return sheet.pixels[std::size_t(y * sheet.width + x)]; };
    EXPECT_EQ(at(8, 8), rgb(200, 0, 0));
    EXPECT_EQ(at(8 + 63, 8), rgb(0, 0, 200));
    EXPECT_EQ(at(8 + 2 * 63, 8), rgb(0, 0, 0));
    EXPECT_EQ(at(8 + 3 * 63, 8), rgb(90, 90, 0));
    EXPECT_EQ(at(8 + 4 * 63, 8), rgb(0, 200, 0));
    EXPECT_EQ(at(7, 8), kBackground);
    // The label of A, "U+0041", white on the dark background: the U's top row is 1 0 1.
    EXPECT_EQ(at(24, 66), rgb(255, 255, 255));
    EXPECT_EQ(at(25, 66), kBackground);
    EXPECT_EQ(at(26, 66), rgb(255, 255, 255));
}

TEST_F(ProgramTest, TheSheetNamesAPictureThatDoesNotRead) {
    const ProgramRun run = Run({"--sheet", "-o", Out("sheet.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glyphora-render: " + Folder() + "X.bmp: Bitmap image is not valid\n");
    EXPECT_FALSE(fs::exists(Out("sheet.png")));
}

// A blank picture followed by a hole of gigabytes, as truncate leaves one: the file is read up
// to the end of the pixels that its header places, and the cells show the picture as they do
// without the hole.
TEST_F(ProgramTest, APictureAtTheStartOfAHugeSparseFileIsDrawnAsWithoutTheRest) {
    Write("blank.bmp", Solid(rgb(10, 120, 230), 2048, 2048));
    ASSERT_EQ(Run({"-o", Out("plain.bmp"), "AB"}).status, 0);
    ASSERT_EQ(::truncate((Folder() + "blank.bmp").c_str(), off_t(4) << 30), 0);
    const ProgramRun run = Run({"-o", Out("sparse.bmp"), "AB"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("sparse.bmp"), Read("plain.bmp"));
}

// A stream named as the output is written where it stands: the shell's append keeps the earlier
// lines, and the file behind the stream is never replaced.
TEST_F(ProgramTest, AStreamNamedAsTheOutputIsWrittenInPlace) {
    ASSERT_EQ(Run({"-o", Out("out.png"), "AB"}).status, 0);
    const std::string earlier = "earlier lines\n";
    for (const auto& [output, redirect] :
         std::vector<std::pair<std::string, std::string>>{{"/dev/stdout", ">>"},
                                                          {"/dev/stderr", "2>>"},
                                                          {"/dev/fd/1", ">>"},
                                                          {"/proc/self/fd/1", ">>"}}) {
        SCOPED_TRACE(output);
        dir.write("log.txt", earlier);
        EXPECT_EQ(runRenderInShell("--pictures '" + Folder() + "' -o " + output +
                                   " --format png AB " + redirect + " '" + Out("log.txt") + "'"),
                  0);
        EXPECT_EQ(Read("log.txt"), earlier + Read("out.png"));
    }
}

// ---- batches ----

TEST_F(ProgramTest, ABatchNumbersItsFilesByLineAndGoesOnPastAFailingLine) {
    const ProgramRun run = Run({"-o", Out("label-%03d.bmp")}, "ab\nx\n\nЖa\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "glyphora-render: line 2: " + Folder() + "X.bmp: Bitmap image is not valid\n");
    EXPECT_EQ(Read("label-001.bmp"), WindowPicture(Folder(), U"AB", graphics::kOpaque | 0xFFFFFF));
    EXPECT_FALSE(fs::exists(Out("label-002.bmp")));
    EXPECT_EQ(Read("label-003.bmp"), WindowPicture(Folder(), U"", graphics::kOpaque | 0xFFFFFF));
    EXPECT_EQ(Read("label-004.bmp"), WindowPicture(Folder(), U"ЖA", graphics::kOpaque | 0xFFFFFF));
    EXPECT_FALSE(fs::exists(Out("label-005.bmp")));
}

TEST_F(ProgramTest, ABatchWithoutFailuresExitsZeroAndShowsNoProgressOffATerminal) {
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += "a\n";
    const ProgramRun run = Run({"-o", Out("%d.png")}, lines);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(Out("12.png")));
    EXPECT_FALSE(fs::exists(Out("13.png")));
}

// Lines are drawn as they come: the first picture is written while the input is still open.
TEST_F(ProgramTest, ABatchWritesEachPictureAsItsLineArrives) {
    const std::string fifo = Out("lines");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing, so that neither this open nor the program's waits; not
    // passed on, so that closing it ends the program's input.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(runRenderInShell("--pictures '" + Folder() + "' -o '" + Out("%d.bmp") + "' < '" +
                               fifo + "' &"),
              0);
    ASSERT_EQ(::write(writer, "AB\n", 3), 3);
    bool written = false;
    for (int i = 0; i < 200 && !written; ++i) {
        written = fs::exists(Out("1.bmp"));
        if (!written)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(writer);
    EXPECT_TRUE(written) << "no picture while the input stayed open";
}

// A line longer than any layout draws is cut with a warning naming it; the next line is whole.
TEST_F(ProgramTest, ALineLongerThanAnyLayoutDrawsIsCutAndTheNextOneIsRead) {
    const ProgramRun run = Run({"-o", Out("%d.bmp")}, std::string(3 << 20, 'a') + "\nb\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "glyphora-render: line 1: longer than 1048576 bytes; the rest of it is skipped\n"
              "glyphora-render: line 1: warning: the text has 1048576 characters; the window "
              "layout shows the first 40 (use --layout fit for all)\n");
    EXPECT_EQ(Read("1.bmp"),
              WindowPicture(Folder(), std::u32string(40, U'A'), graphics::kOpaque | 0xFFFFFF));
    EXPECT_EQ(Read("2.bmp"), WindowPicture(Folder(), U"B", graphics::kOpaque | 0xFFFFFF));
    EXPECT_FALSE(fs::exists(Out("3.bmp")));
}

// An input that cannot be read is no empty batch: the run fails and says why.
TEST_F(ProgramTest, AnUnreadableInputFailsTheBatch) {
    for (const auto& [redirect, reason] : std::vector<std::pair<std::string, std::string>>{
             {"< /", "standard input gave an error"}, {"<&-", "standard input is closed"}}) {
        SCOPED_TRACE(redirect);
        EXPECT_EQ(runRenderInShell("--pictures '" + Folder() + "' -o '" + Out("%d.bmp") + "' " +
                                   redirect + " 2> '" + Out("err.txt") + "'"),
                  1);
        EXPECT_EQ(Read("err.txt"), "glyphora-render: cannot read the lines: " + reason + "\n");
        EXPECT_FALSE(fs::exists(Out("1.bmp")));
    }
}

// ---- signals ----

// The temporary file of a picture being written, ".1.bmp.xxxxxx", is the folder's one hidden
// entry.
bool HoldsTemporaryFile(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with('.'))
            return true;
    return false;
}

class SignalTest : public ProgramTest {
protected:
    // Starts a batch of lines pictures of 38 MB each into a folder of their own, and returns
    // once the first is being written.
    pid_t StartBatchWriting(const std::string& name, int lines, int ignored = 0) {
        folder = dir.path() / name;
        fs::create_directory(folder);
        std::string input;
        for (int i = 0; i < lines; ++i)
            input += "AB\n";
        const pid_t pid = startRenderProgram(
            {"--pictures", Folder(), "--scale", "8", "-o", (folder / "%d.bmp").string()},
            dir.write(name + ".txt", input).string(), ignored);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!HoldsTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pid;
    }

    fs::path folder;
};

// Interrupted while it writes a picture, a batch removes the half-written file and ends by the
// signal that stopped it, as the shell expects of an interrupted program.
TEST_F(SignalTest, ABatchEndedByASignalLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t pid = StartBatchWriting(sigabbrev_np(signal), 20);
        ASSERT_TRUE(HoldsTemporaryFile(folder)) << "no picture was being written";
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_FALSE(HoldsTemporaryFile(folder));
        fs::remove_all(folder);
    }
}

// A batch started under nohup goes on through a hang-up and writes every picture.
TEST_F(SignalTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const pid_t pid = StartBatchWriting("nohup", 2, SIGHUP);
    ASSERT_TRUE(HoldsTemporaryFile(folder)) << "no picture was being written";
    ::kill(pid, SIGHUP);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::exists(folder / "1.bmp"));
    EXPECT_TRUE(fs::exists(folder / "2.bmp"));
    EXPECT_FALSE(HoldsTemporaryFile(folder));
}

} // namespace
} // namespace glyphora::test
