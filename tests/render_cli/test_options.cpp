// glyphora-render's command line: what each accepted line asks for, and the lines refused.
#include "render_cli/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyphora::render_cli {
namespace {

using Action = ParsedCommandLine::Action;

// The arguments come without the program's name. They are views, so the text behind them must
// outlive their use; the string literals in these tests last as long as the process.
ParsedCommandLine Parse(std::vector<std::string_view> args) {
    return parseRenderCommandLine(args);
}

// Gives a text and an output name and nothing else, so the other values checked are defaults,
// apart from the format, which follows from the ending .bmp.
TEST(RenderOptionsTest, DefaultsAreTheWindowsSavedPicture) {
    const ParsedCommandLine line = Parse({"Hello", "-o", "out.bmp"});
    ASSERT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.options.text, "Hello");
    EXPECT_EQ(line.options.output, "out.bmp");
    EXPECT_EQ(line.options.format, Format::Bmp);
    // Opaque white: the top byte is the alpha.
    EXPECT_EQ(line.options.background, 0xFFFFFFFFu);
    EXPECT_FALSE(line.options.transparent);
    EXPECT_EQ(line.options.scale, 1);
    EXPECT_EQ(line.options.layout, Layout::Window);
    EXPECT_FALSE(line.options.pictures);
}

// Three command lines share the work: long options with "=" or a separate value, then the spacing
// options of the fit layout, then a short option joined to its value.
TEST(RenderOptionsTest, EveryOptionInItsLongShortAndJoinedForms) {
    const ParsedCommandLine line =
        Parse({"--output=x.PNG", "--pictures", "dir", "--background=#12aBef", "--scale", "8",
               "--layout=fit", "--", "-text"});
    // The "--" ends the options, which is why "-text" is accepted as the text and not refused as
    // an unknown option.
    ASSERT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.options.text, "-text");
    // The upper-case ending .PNG counts as .png.
    EXPECT_EQ(line.options.format, Format::Png);
    EXPECT_EQ(line.options.pictures, "dir");
    // The six digits are read without regard to case and get an alpha of FF in front: #12aBef
    // becomes 0xFF12ABEF.
    EXPECT_EQ(line.options.background, 0xFF12ABEFu);
    EXPECT_EQ(line.options.scale, 8);
    EXPECT_EQ(line.options.layout, Layout::Fit);
    // With no spacing option given, the fit layout runs left to right in rows of ten.
    EXPECT_EQ(line.options.spacing.direction, render::Direction::LeftToRight);
    EXPECT_EQ(line.options.spacing.columns, 10);
    EXPECT_FALSE(line.options.spacing.gap);
    EXPECT_FALSE(line.options.spacing.proportional);

    // Takes values at the edge of their ranges: 1000 is the most columns allowed and 0 the
    // smallest gap. WrongLinesAreUsageErrors holds the neighbours, 1001 and -1.
    const ParsedCommandLine spaced = Parse({"-o", "x.png", "--layout", "fit", "--direction=ttb",
                                            "--columns", "1000", "--gap=0", "--proportional", "T"});
    ASSERT_EQ(spaced.action, Action::Run) << spaced.problem;
    EXPECT_EQ(spaced.options.spacing.direction, render::Direction::TopToBottom);
    EXPECT_EQ(spaced.options.spacing.columns, 1000);
    // A gap of 0 that was asked for differs from no gap given, which the first line above checks
    // as false.
    EXPECT_EQ(spaced.options.spacing.gap, 0);
    EXPECT_TRUE(spaced.options.spacing.proportional);

    const ParsedCommandLine joined =
        Parse({"-ox.bmp", "--format", "png", "--background", "transparent", "T"});
    ASSERT_EQ(joined.action, Action::Run) << joined.problem;
    EXPECT_EQ(joined.options.output, "x.bmp");
    // --format wins over the ending of x.bmp. That also makes the transparent background
    // acceptable, as it needs PNG output.
    EXPECT_EQ(joined.options.format, Format::Png);
    EXPECT_TRUE(joined.options.transparent);
}

// The name "-" has no ending to tell the format by, so --format is required here; the line without
// it is among the refused ones.
TEST(RenderOptionsTest, StandardOutputTakesTheNamedFormat) {
    const ParsedCommandLine line = Parse({"-o", "-", "--format", "bmp", "T"});
    ASSERT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.options.output, "-");
    EXPECT_EQ(line.options.format, Format::Bmp);
}

TEST(RenderOptionsTest, HelpAndVersionNeedNothingElse) {
    // Help wins over a version or list request given before it, and neither a text nor an output
    // file is asked for.
    EXPECT_EQ(Parse({"--version", "--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, Action::Help);
    EXPECT_EQ(Parse({"--version"}).action, Action::Version);
    // An unknown option before --help is still an error: asking for help does not excuse it.
    EXPECT_EQ(Parse({"--bogus", "--help"}).action, Action::Usage);
    EXPECT_EQ(Parse({"--list-alphabets"}).action, Action::ListAlphabets);
    EXPECT_EQ(Parse({"--list-alphabets", "--help"}).action, Action::Help);
    const ParsedCommandLine line = Parse({"-o", "x.png", "--alphabet", "runes", "T"});
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.options.alphabet, "runes");
}

// A check runs without text or output file. A sheet takes no text either but must be given a file,
// whose ending sets the format as it does for a rendered text.
TEST(RenderOptionsTest, CheckNeedsNothingAndSheetAFile) {
    const ParsedCommandLine check = Parse({"--check", "--pictures", "dir"});
    EXPECT_EQ(check.action, Action::Run);
    EXPECT_EQ(check.options.task, Task::Check);
    EXPECT_EQ(check.options.pictures, "dir");
    const ParsedCommandLine sheet = Parse({"--sheet", "-o", "s.png", "--scale", "2"});
    EXPECT_EQ(sheet.action, Action::Run);
    EXPECT_EQ(sheet.options.task, Task::Sheet);
    EXPECT_EQ(sheet.options.format, Format::Png);
    EXPECT_EQ(sheet.options.scale, 2);
    // Without --check or --sheet the task is to render.
    EXPECT_EQ(Parse({"T", "-o", "x.bmp"}).options.task, Task::Render);
}

// A pattern for -o, the number of an input line, and the file name that the two must give.
struct BatchName {
    const char* pattern;
    long long line;
    const char* name;
};

TEST(RenderOptionsTest, ABatchNameGetsTheLineNumber) {
    // The width is a minimum: %03d turns 7 into 007 but leaves 1234 whole. Without the zero, %4d
    // pads with spaces, so 5 becomes three spaces and a 5. A doubled %% stands for one percent
    // sign and does not count as the line number.
    const BatchName kNames[] = {
        {"label-%03d.png", 7, "label-007.png"},
        {"label-%03d.png", 1234, "label-1234.png"},
        {"%d.bmp", 12, "12.bmp"},
        {"a%%b-%4d.bmp", 5, "a%b-   5.bmp"},
    };
    for (const BatchName& name : kNames) {
        // Leaving out the text is what makes the line a batch; with a text, the output name would
        // not need a number.
        const ParsedCommandLine line = Parse({"-o", name.pattern});
        ASSERT_EQ(line.action, Action::Run) << name.pattern << ": " << line.problem;
        EXPECT_FALSE(line.options.text);
        EXPECT_EQ(line.options.numbered.forLine(name.line), name.name) << name.pattern;
    }
}

// A command line and the whole message it must give.
struct Refused {
    std::vector<std::string_view> args;
    const char* problem;
};

TEST(RenderOptionsTest, WrongLinesAreUsageErrors) {
    const Refused kRefused[] = {
        {{"T"}, "no output file: give one with -o FILE"},
        {{"T", "-o", "x.gif"},
         "cannot tell the format of 'x.gif': name it .bmp or .png, or "
         "give --format"},
        {{"T", "-o", "-"}, "standard output needs --format bmp or --format png"},
        {{"T", "-o", "x.bmp", "--format", "gif"}, "option '--format' takes bmp or png, not 'gif'"},
        {{"T", "-o", "x.bmp", "--background", "transparent"},
         "a transparent background needs PNG output"},
        {{"T", "-o", "x.bmp", "--background", "#12345"},
         "option '--background' takes #rrggbb or transparent, not '#12345'"},
        {{"T", "-o", "x.bmp", "--background", "#12345g"},
         "option '--background' takes #rrggbb or transparent, not '#12345g'"},
        {{"T", "-o", "x.bmp", "--scale", "0"},
         "option '--scale' takes a whole number from 1 to 8, not '0'"},
        {{"T", "-o", "x.bmp", "--scale", "9"},
         "option '--scale' takes a whole number from 1 to 8, not '9'"},
        {{"T", "-o", "x.bmp", "--layout", "grid"},
         "option '--layout' takes window or fit, not 'grid'"},
        {{"T", "-o", "x.bmp", "--pictures="}, "option '--pictures' needs a folder"},
        {{"T", "-o", "x.bmp", "--alphabet", ""}, "option '--alphabet' needs a name"},
        {{"T", "-o", "x.bmp", "--alphabet", "a", "--pictures", "p"},
         "--pictures and --alphabet cannot be given together"},
        {{"T", "-o"}, "option '--output' needs a value"},
        {{"T", "-x", "-o", "x.bmp"}, "unknown option '-x'"},
        {{"-o", "x.bmp"},
         "a batch needs one line number in the output name, such as "
         "label-%03d.png, not 'x.bmp'"},
        {{"-o", "%d-%d.bmp"},
         "a batch needs one line number in the output name, such as "
         "label-%03d.png, not '%d-%d.bmp'"},
        {{"-o", "%s.bmp"},
         "a batch needs one line number in the output name, such as "
         "label-%03d.png, not '%s.bmp'"},
        {{"-o", "-", "--format", "png"},
         "a batch writes one file per line: give -o a name with %d in it"},
        {{"T", "-o", "x.png", "--gap", "4"},
         "option '--gap' needs --layout fit: the window layout keeps the window's cells"},
        {{"T", "-o", "x.png", "--layout", "window", "--proportional", "--direction", "rtl"},
         "option '--proportional' needs --layout fit: the window layout keeps the window's cells"},
        {{"T", "-o", "x.png", "--layout", "fit", "--direction", "btt"},
         "option '--direction' takes ltr, rtl or ttb, not 'btt'"},
        {{"T", "-o", "x.png", "--layout", "fit", "--columns", "0"},
         "option '--columns' takes a whole number from 1 to 1000, not '0'"},
        {{"T", "-o", "x.png", "--layout", "fit", "--columns", "1001"},
         "option '--columns' takes a whole number from 1 to 1000, not '1001'"},
        {{"T", "-o", "x.png", "--layout", "fit", "--gap", "-1"},
         "option '--gap' takes a whole number of pixels from 0 to 1000, not '-1'"},
        {{"T", "-o", "x.png", "--layout", "fit", "--gap", "0x10"},
         "option '--gap' takes a whole number of pixels from 0 to 1000, not '0x10'"},
        {{"-o", "%d/../same.png"},
         "the output name '%d/../same.png' gives every line the same file: the number must "
         "stay in the name"},
        {{"--check", "T"}, "--check and --sheet take no text: 'T'"},
        {{"--sheet", "-o", "x.png", "T"}, "--check and --sheet take no text: 'T'"},
        {{"--check", "-o", "x.txt"}, "--check writes its report to standard output, not to a file"},
        {{"--check", "--sheet"}, "--check and --sheet cannot be given together"},
        {{"--sheet"}, "no output file: give one with -o FILE"},
        {{"--sheet", "-o", "x.bmp", "--background", "transparent"},
         "a transparent background needs PNG output"},
    };
    for (const Refused& refused : kRefused) {
        const ParsedCommandLine line = Parse(refused.args);
        // EXPECT rather than ASSERT, so one wrong row does not hide those after it; the expected
        // message tells which row failed.
        EXPECT_EQ(line.action, Action::Usage) << refused.problem;
        // The bare message: the program's name in front and the hint about --help after it are not
        // part of problem.
        EXPECT_EQ(line.problem, refused.problem);
    }
}

} // namespace
} // namespace glyphora::render_cli
