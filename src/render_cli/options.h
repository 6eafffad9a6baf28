// glyphora-render's command line: plain values, checked whole before anything is drawn, so a
// wrong option writes nothing.
#pragma once

#include "graphics/bitmap.h"
#include "render/fit_layout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyphora::render_cli {

inline constexpr std::string_view kProgramName = "glyphora-render";

// Exit statuses besides 0: a text that could not be made (in a batch, any line), and a command
// line that is wrong.
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

enum class Format { Bmp, Png };
enum class Layout { Window, Fit };
// What a run makes: pictures of texts, the report of --check, or the picture of --sheet.
enum class Task { Render, Check, Sheet };

// The output name of a batch: the line number in place of its one %d (or %Nd, %0Nd); "%%"
// stands for a percent sign.
struct NumberedName {
    std::string prefix;
    std::string suffix;
    int width = 0;
    bool zeroPadded = false;

    std::string forLine(long long line) const;
};

struct RenderOptions {
    Task task = Task::Render;
    // The text of a single picture; nullopt for a batch from standard input, or while the text
    // is still to be read from textFile.
    std::optional<std::string> text;
    // The file that holds the text of a single picture, "-" for standard input; nullopt when
    // the text is on the command line or for a batch.
    std::optional<std::string> textFile;
    // The file to write; "-" for standard output.
    std::string output;
    // For a batch, output with its number.
    NumberedName numbered;
    Format format = Format::Bmp;
    // The folder given with --pictures, as given; nullopt when there is none.
    std::optional<std::string> pictures;
    // The alphabet given with --alphabet; nullopt when there is none.
    std::optional<std::string> alphabet;
    // The window's default background: the window colour of the default palette.
    graphics::Pixel background = graphics::rgb(0xFF, 0xFF, 0xFF);
    bool transparent = false;
    int scale = 1;
    Layout layout = Layout::Window;
    // The fit layout's direction and spacing; the window layout has the window's.
    render::FitSpacing spacing;
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, ListAlphabets, Usage };
    Action action = Action::Run;
    RenderOptions options;
    // For Action::Usage: what is wrong, one line without the program's name.
    std::string problem;
};

// Reads the arguments after the program's name. Long options take their value as the next
// argument or after "="; -o also as the rest of the argument. "--" ends the options. The words
// left are the text, joined by one space each; "-" alone stands for standard input, as
// --text-file - does. An unknown option or a missing value is a usage error; otherwise --help
// wins over --version, and either over the checks of what is asked (an output file, a known
// format, a number in a batch name).
ParsedCommandLine parseRenderCommandLine(std::span<const std::string_view> args);

std::string renderHelpText();
std::string renderVersionText();

} // namespace glyphora::render_cli
