/*
 * Pins down how command-line arguments turn into an action with its settings or a usage error,
 * what the help and version texts contain, and which window system is chosen from three
 * environment settings. Two tables drive the parser and the window choice: each row becomes a test
 * of its own, and its body passes the row's input to one function and compares the result field by
 * field. Rules that do not fit a row, such as those for --alphabet, have plain tests. Error
 * messages are compared word for word, so rewording one means changing the rows here too.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphora::app {
namespace {

using Action = CommandLine::Action;

// One row of input and expected result. The label ends up in the test's name, so GoogleTest needs
// it unique and made of letters and digits.
struct ParseCase {
    const char* label;
    std::vector<std::string_view> args;
    Action action;
    // Unset means that no folder was accepted; an empty folder name is refused, not stored.
    std::optional<std::string> pictures;
    const char* problem; // for Action::Usage
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsTheArgumentsAfterTheProgramName) {
    // Each row checks all three fields, so a successful row also proves that no problem is
    // reported, and a refused one that no folder is left behind.
    const ParseCase& t = GetParam();
    const CommandLine line = parseCommandLine(t.args);
    EXPECT_EQ(line.action, t.action);
    EXPECT_EQ(line.pictures, t.pictures);
    EXPECT_EQ(line.problem, t.problem);
}

// Several rows fix precedence: of two folders the later one counts ("a", then "b", gives "b"), and
// an unknown option beats a --help before it. After "--" even "--help" is a plain argument, and is
// refused as one. Names must match in full: neither "--pict" nor "--picturesque" passes for
// --pictures.
const ParseCase kParseCases[] = {
    {"Nothing", {}, Action::Run, std::nullopt, ""},
    {"Help", {"--help"}, Action::Help, std::nullopt, ""},
    {"ShortHelp", {"-h"}, Action::Help, std::nullopt, ""},
    {"Version", {"--version"}, Action::Version, std::nullopt, ""},
    {"HelpWinsOverVersion", {"--version", "--help"}, Action::Help, std::nullopt, ""},
    {"Pictures", {"--pictures", "own"}, Action::Run, "own", ""},
    {"PicturesWithEquals", {"--pictures=own"}, Action::Run, "own", ""},
    {"PicturesFolderStartingWithADash", {"--pictures", "-x"}, Action::Run, "-x", ""},
    {"PicturesWithSpaces", {"--pictures", "my letters/"}, Action::Run, "my letters/", ""},
    {"LaterPicturesWins", {"--pictures", "a", "--pictures=b"}, Action::Run, "b", ""},
    {"PicturesWithVersion", {"--pictures", "a", "--version"}, Action::Version, "a", ""},
    {"DoubleDashAlone", {"--"}, Action::Run, std::nullopt, ""},
    {"PicturesWithoutFolder",
     {"--pictures"},
     Action::Usage,
     std::nullopt,
     "option '--pictures' needs a folder"},
    {"PicturesEmpty",
     {"--pictures", ""},
     Action::Usage,
     std::nullopt,
     "option '--pictures' needs a folder"},
    {"PicturesEqualsEmpty",
     {"--pictures="},
     Action::Usage,
     std::nullopt,
     "option '--pictures' needs a folder"},
    {"UnknownOption", {"--bogus"}, Action::Usage, std::nullopt, "unknown option '--bogus'"},
    {"PrefixOfPictures", {"--pict", "a"}, Action::Usage, std::nullopt, "unknown option '--pict'"},
    {"LongerThanPictures",
     {"--picturesque"},
     Action::Usage,
     std::nullopt,
     "unknown option '--picturesque'"},
    {"QtOption", {"-platform", "xcb"}, Action::Usage, std::nullopt, "unknown option '-platform'"},
    {"ErrorWinsOverHelp",
     {"--help", "--bogus"},
     Action::Usage,
     std::nullopt,
     "unknown option '--bogus'"},
    {"Argument", {"hello"}, Action::Usage, std::nullopt, "unexpected argument 'hello'"},
    {"LoneDash", {"-"}, Action::Usage, std::nullopt, "unexpected argument '-'"},
    {"ArgumentAfterDoubleDash",
     {"--", "--help"},
     Action::Usage,
     std::nullopt,
     "unexpected argument '--help'"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Parse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLine, AlphabetTakesANameAndNotTogetherWithPictures) {
    const CommandLine named = parseCommandLine(std::vector<std::string_view>{"--alphabet=runes"});
    EXPECT_EQ(named.action, Action::Run);
    EXPECT_EQ(named.alphabet, "runes");
    // In the last row the clash of the two options wins although --help is also given.
    const std::pair<std::vector<std::string_view>, const char*> kRefused[] = {
        {{"--alphabet"}, "option '--alphabet' needs a name"},
        {{"--alphabet", ""}, "option '--alphabet' needs a name"},
        {{"--alphabet", "a", "--pictures", "p"},
         "--pictures and --alphabet cannot be given together"},
        {{"--pictures", "p", "--alphabet", "a", "--help"},
         "--pictures and --alphabet cannot be given together"},
    };
    // These rows share one test, so the expected problem is streamed out to show which of them
    // failed.
    for (const auto& [args, problem] : kRefused) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, Action::Usage) << problem;
        EXPECT_EQ(line.problem, problem);
        // A refused line carries no alphabet, even in the rows where a valid name was read.
        EXPECT_EQ(line.alphabet, std::nullopt);
    }
}

TEST(CommandLine, HelpAndVersionTexts) {
    const std::string help = helpText();
    EXPECT_TRUE(help.starts_with(std::string(kUsageLine) + "\n")) << help;
    // Only the presence of each piece is checked; the text around them may change freely.
    for (const char* option : {"--pictures DIR", "--alphabet NAME", "--help", "--version",
                               "glyphora/img", "glyphora/alphabets"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(versionText(), "glyphora 1.0.0.8\n");
}

struct WindowCase {
    const char* label;
    WindowEnvironment env;
    // Unset both when the user's own platform stands and when no window is possible; the window
    // field tells the two apart.
    std::optional<std::string> platform;
    bool window;
};

class Window : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Window, ChoosesTheWindowSystem) {
    const WindowCase& t = GetParam();
    const WindowSystem chosen = chooseWindowSystem(t.env);
    EXPECT_EQ(chosen.platform, t.platform);
    if (t.window)
        EXPECT_EQ(chosen.noWindow, "");
    else
        EXPECT_EQ(chosen.noWindow, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

const std::optional<std::string> kUnset;

// The environment's values are the user's platform, DISPLAY and WAYLAND_DISPLAY, in that order. An
// empty value counts as unset: {"", ":0", "wayland-0"} falls through to the displays, and X11 wins
// when both are there, giving "xcb".
const WindowCase kWindowCases[] = {
    {"X11", {kUnset, ":0", kUnset}, "xcb", true},
    {"WaylandWithXWayland", {kUnset, ":0", "wayland-0"}, "xcb", true},
    {"WaylandAlone", {kUnset, kUnset, "wayland-0"}, "wayland", true},
    {"WaylandWithEmptyDisplay", {kUnset, "", "wayland-0"}, "wayland", true},
    {"UsersPlatformOnWayland", {"wayland", ":0", "wayland-0"}, kUnset, true},
    {"UsersPlatformWithoutDisplay", {"offscreen", kUnset, kUnset}, kUnset, true},
    {"EmptyPlatformIsNoChoice", {"", ":0", "wayland-0"}, "xcb", true},
    {"Nothing", {kUnset, kUnset, kUnset}, kUnset, false},
    {"AllEmpty", {"", "", ""}, kUnset, false},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Window, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace glyphora::app
