// glyphora-render among other command-line programs: one table of command lines, run in a
// scratch folder with some streams on a terminal where the case needs one, each with its exact
// output, error and exit status; then command lines that must write the same picture as
// another.
#include "glyphora/version.h"
#include "render_cli/options.h"
#include "run_program.h"
#include "support/bmp_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace glyphora::test {
namespace {

namespace fs = std::filesystem;
using graphics::Bitmap;
using graphics::rgb;

// What follows the message of a refused command line; the errors with status 1 in the table end
// without it.
const std::string kTry = "\nTry 'glyphora-render --help' for more information.\n";
// Five characters more than the 40 that the window layout shows, so that the cut and its warning
// appear.
const std::string kFortyFive(45, 'a');

// A picture of one colour throughout: 5 x 5, hence the 25 pixels.
Bitmap Solid(graphics::Pixel colour) {
    Bitmap b;
    b.width = 5;
    b.height = 5;
    b.pixels.assign(25, colour);
    return b;
}

class ConventionsTest : public ::testing::Test {
protected:
    // Three colours tell the blank, A and B apart in a picture. The empty folder is there for the
    // case that names a folder as its output.
    void SetUp() override {
        dir.write("img/blank.bmp", writeBmp(Solid(rgb(192, 192, 192)), BmpForm(24)));
        dir.write("img/A.bmp", writeBmp(Solid(rgb(200, 0, 0)), BmpForm(24)));
        dir.write("img/B.bmp", writeBmp(Solid(rgb(0, 0, 200)), BmpForm(24)));
        fs::create_directory(dir.path() / "folder");
    }
    // Works on a copy of the run, so the table's row stays as it is. The picture folder goes in
    // front because a "--" among the case's own arguments would end the options. A case may still
    // give --pictures again: PictureFolderMissing expects the error to name its own folder,
    // 'none'. Relative names such as t.png are resolved in the scratch folder, where the program
    // is started.
    ProgramRun Run(TerminalRun run) const {
        run.args.insert(run.args.begin(), {"--pictures", dir.folder() + "img"});
        run.folder = dir.folder();
        return runRenderOnTerminal(run);
    }
    std::string Read(const std::string& name) const {
        const auto bytes = readFileBytes(dir.path() / name);
        return std::string(bytes.begin(), bytes.end());
    }

    ScratchDir dir;
};

struct Convention {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    TerminalRun run;
    int status;
    std::string out;
    std::string err;
    // Stays empty for a run with no stream on the terminal; text expected there is not repeated in
    // out or err.
    std::string terminal;
    // A file the run must leave, or none.
    const char* made;
};

// A run with its three streams on files, since the terminal flags keep their default of false; On
// turns them on.
TerminalRun Args(std::vector<std::string> args, std::string input = {}) {
    TerminalRun run;
    run.args = std::move(args);
    run.input = std::move(input);
    return run;
}

// Puts the chosen streams of an existing run on the terminal. The columns and the environment are
// replaced, not added to.
TerminalRun On(TerminalRun run, bool in, bool out, bool err, int columns = 80,
               std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
    run.inTerminal = in;
    run.outTerminal = out;
    run.errTerminal = err;
    run.columns = columns;
    run.environment = std::move(env);
    return run;
}

// Lets progress appear whatever the test's own environment holds: NO_COLOR is removed rather than
// set to an empty value, and TERM names a terminal that is not dumb.
const std::vector<std::pair<std::string, std::optional<std::string>>> kPlainTerminal = {
    {"NO_COLOR", std::nullopt}, {"TERM", "xterm"}};

// Status 2 is a refused command line, 1 a run that failed, 0 a success, warnings included. In
// ProgressFitsTheTerminal the terminal has 30 columns and each progress text is cut to 29: "1
// picture, the last " takes 20, which leaves 9 for "label-000"; "2 pictures, the last " takes 21,
// which leaves 8 for "label-00". Each text starts with a carriage return, to write over the one
// before, and ends by erasing the rest of the line.
const Convention kConventions[] = {
    {"NoPictureOntoATerminal", On(Args({"-o", "-", "--format", "png", "AB"}), false, true, false),
     2, "",
     "glyphora-render: standard output is a terminal, which shows no picture: redirect it to a "
     "file or a program, or name a file with -o" +
         kTry,
     "", nullptr},
    {"DashReadsTheText", Args({"-o", "t.png", "-"}, "AB\n"), 0, "", "", "", "t.png"},
    {"TextFile", Args({"--text-file", "text.txt", "-o", "t.png"}), 0, "", "", "", "t.png"},
    {"TextFileMissing", Args({"--text-file", "none.txt", "-o", "t.png"}), 1, "",
     "glyphora-render: cannot read none.txt: it does not exist\n", "", nullptr},
    {"TextFileWithoutEnd", Args({"--text-file", "/dev/zero", "-o", "t.png"}), 1, "",
     "glyphora-render: cannot read /dev/zero: it is longer than 1048576 bytes\n", "", nullptr},
    {"TextFileAndWords", Args({"--text-file", "text.txt", "-o", "t.png", "AB"}), 2, "",
     "glyphora-render: a text is given both with --text-file and on the command line" + kTry, "",
     nullptr},
    {"WordsAreJoined", Args({"-o", "t.png", "A", "B"}), 0, "", "", "", "t.png"},
    {"ShortOptionWithEquals", Args({"-o=t.png", "AB"}), 2, "",
     "glyphora-render: option '-o' takes its value without '=': -o t.png or --output=t.png" + kTry,
     "", nullptr},
    {"LongOptionWithEquals", Args({"--output=t.png", "--layout=fit", "AB"}), 0, "", "", "",
     "t.png"},
    {"ShortVersion", Args({"-V"}), 0,
     "glyphora-render " + std::string(version::kFileVersion) + "\n", "", "", nullptr},
    {"ShortHelp", Args({"-h"}), 0, render_cli::renderHelpText(), "", "", nullptr},
    {"WindowLayoutCutsWithAWarning", Args({"-o", "t.bmp", kFortyFive}), 0, "",
     "glyphora-render: warning: the text has 45 characters; the window layout shows the first "
     "40 (use --layout fit for all)\n",
     "", "t.bmp"},
    {"BatchWarnsByLine", Args({"-o", "%d.bmp"}, "AB\n" + kFortyFive + "\n"), 0, "",
     "glyphora-render: line 2: warning: the text has 45 characters; the window layout shows the "
     "first 40 (use --layout fit for all)\n",
     "", "2.bmp"},
    {"OutputIsAFolder", Args({"-o", "folder", "--format", "png", "AB"}), 1, "",
     "glyphora-render: cannot create folder: it is a folder\n", "", nullptr},
    {"OutputFolderMissing", Args({"-o", "none/t.png", "AB"}), 1, "",
     "glyphora-render: cannot create none/t.png: its folder does not exist\n", "", nullptr},
    {"OutputNameTooLong", Args({"-o", std::string(300, 'n') + ".png", "AB"}), 1, "",
     "glyphora-render: cannot create " + std::string(300, 'n') + ".png: the name is too long\n", "",
     nullptr},
    {"PictureFolderMissing", Args({"--pictures", "none", "-o", "t.png", "AB"}), 2, "",
     "glyphora-render: --pictures: no folder 'none'" + kTry, "", nullptr},
    {"BatchTypedAtATerminalSaysHowItEnds", On(Args({"-o", "%d.png"}, "AB\n"), true, false, false),
     0, "",
     "glyphora-render: reading one text a line from standard input until end of input "
     "(Ctrl+D)\n",
     "", "1.png"},
    {"TextTypedAtATerminalSaysHowItEnds",
     On(Args({"-o", "t.png", "-"}, "AB\n"), true, false, false), 0, "",
     "glyphora-render: reading the text from standard input until end of input (Ctrl+D)\n", "",
     "t.png"},
    {"ProgressFitsTheTerminal",
     On(Args({"-o", "label-%04d.png"}, "A\nB\n"), false, false, true, 30, kPlainTerminal), 0, "",
     "", "\r1 picture, the last label-000\033[K\r2 pictures, the last label-00\033[K\n",
     "label-0002.png"},
    {"NoProgressWithNoColor",
     On(Args({"-o", "%d.png"}, "A\n"), false, false, true, 80, {{"NO_COLOR", "1"}}), 0, "", "", "",
     "1.png"},
    {"NoProgressOnADumbTerminal",
     On(Args({"-o", "%d.png"}, "A\n"), false, false, true, 80,
        {{"NO_COLOR", std::nullopt}, {"TERM", "dumb"}}),
     0, "", "", "", "1.png"},
};

// Joins the scratch folder with a row of the table. ConventionsTest itself takes no parameter, so
// the TEST_F below can use it directly.
class ConventionTest : public ConventionsTest, public ::testing::WithParamInterface<Convention> {};

TEST_P(ConventionTest, WritesExactlyThisAndExits) {
    const Convention& c = GetParam();
    // Written for every row, also those that do not read it, which is why the check of refused
    // lines allows its name. The CR LF ending is part of the test.
    dir.write("text.txt", std::string("AB\r\n"));
    const ProgramRun run = Run(c.run);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.terminal, c.terminal);
    if (c.made) {
        EXPECT_TRUE(fs::is_regular_file(dir.path() / c.made)) << c.made;
    }
    // A refused line writes nothing, "=t.png" least of all.
    if (c.status == render_cli::kExitUsage) {
        // Lists the top level of the scratch folder, where a relative output name without a folder
        // would land. The three allowed names are those that SetUp and this test created.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const fs::path name = entry.path().filename();
            EXPECT_TRUE(name == "img" || name == "folder" || name == "text.txt") << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConventionTest, ::testing::ValuesIn(kConventions),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of giving the text draws what the text given as one argument draws. In the fit
// layout a line break kept at the end would widen the picture by a cell.
TEST_F(ConventionsTest, EveryWayOfGivingTheTextDrawsTheSamePicture) {
    // One line break of two bytes: if only the "\n" were dropped, the "\r" would remain in the
    // text.
    dir.write("crlf.txt", std::string("A B\r\n"));
    dir.write("two.txt", std::string("A B\n\n"));
    // The options go before the way's own arguments, since after a "--" they would be taken for
    // text. All runs write t.bmp, so its bytes must be read before the next run.
    auto Fit = [](std::vector<std::string> args, std::string input = {}) {
        args.insert(args.begin(), {"--layout", "fit", "-o", "t.bmp"});
        return Args(std::move(args), std::move(input));
    };
    ASSERT_EQ(Run(Fit({"A B"})).status, 0);
    const std::string quoted = Read("t.bmp");
    // An argument keeps its line break, unlike a text from a file or standard input: "A B" has
    // three characters, this one four.
    ASSERT_EQ(Run(Fit({"A B\n"})).status, 0);
    const std::string withBreak = Read("t.bmp");
    // If both pictures had one size, a break wrongly kept or dropped could go unnoticed below.
    ASSERT_NE(quoted.size(), withBreak.size());

    struct Way {
        const char* label;
        TerminalRun run;
        // Points to one of the two reference pictures above, which outlive the table.
        const std::string* same;
    };
    const Way kWays[] = {
        {"words", Fit({"A", "B"}), &quoted},
        {"standard input", Fit({"-"}, "A B\n"), &quoted},
        {"standard input, no line break", Fit({"--", "-"}, "A B"), &quoted},
        {"text file, CR LF", Fit({"--text-file", "crlf.txt"}), &quoted},
        {"standard input by name", Fit({"--text-file=-"}, "A B\r\n"), &quoted},
        {"only one line break dropped", Fit({"--text-file", "two.txt"}), &withBreak},
    };
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.label);
        // Otherwise a run that wrote nothing would be compared by the picture left from the run
        // before.
        fs::remove(dir.path() / "t.bmp");
        const ProgramRun run = Run(way.run);
        ASSERT_EQ(run.status, 0) << run.err;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the bytes of both
        // pictures.
        EXPECT_TRUE(Read("t.bmp") == *way.same);
    }
}

} // namespace
} // namespace glyphora::test
