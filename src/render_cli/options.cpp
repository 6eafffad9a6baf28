/*
 * Turns the arguments after the program's name into one checked ParsedCommandLine, or into a usage
 * problem at the first rule broken. Parsing has two stages: callbacks first record each option and
 * word as it comes, then checks in a fixed order settle what depends on several options at once,
 * since these may come in any order. The small parsers above serve both stages and answer nullopt
 * for input they refuse, leaving the wording of the message to their caller. Nothing here opens or
 * writes a file. For a batch, the output name is split around its number once, and forLine then
 * builds each line's name from the parts.
 */
#include "render_cli/options.h"

#include "core/command_line.h"
#include "core/unicode.h"
#include "glyphora/version.h"
#include "graphics/picture_folder.h"

#include <filesystem>
#include <vector>

namespace glyphora::render_cli {
namespace {

// The widest number field a batch name may ask for; a longer one is surely a mistake.
constexpr int kMaxNumberWidth = 20;

// Knows lower case only: formatOfName lowers an extension before it asks, while the value of
// --format comes as typed, so "PNG" is refused there.
std::optional<Format> formatNamed(std::string_view name) {
    if (name == "bmp")
        return Format::Bmp;
    if (name == "png")
        return Format::Png;
    return std::nullopt;
}

// The format by the extension after the last dot, in either case: "Out.PNG" gives Png. A dot
// before the last slash belongs to a folder, so "v1.png/out" has no extension.
std::optional<Format> formatOfName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // Windows takes either slash between folders.
    const std::size_t slash = path.find_last_of(std::string{'/', graphics::kPathSeparator});
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return formatNamed(unicode::asciiLowered(path.substr(dot + 1)));
}

// Exactly # and six digits, so the short form "#fff" is refused. The digits carry no opacity,
// hence kOpaque is set on top of them.
std::optional<graphics::Pixel> parseColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#')
        return std::nullopt;
    const auto rgb = unicode::parseHex(s.substr(1));
    if (!rgb)
        return std::nullopt;
    return graphics::kOpaque | graphics::Pixel(*rgb);
}

// Compares a single character, which works only while kMaxScale is at most 9. "08" and an empty
// value fail on their length.
std::optional<int> parseScale(std::string_view s) {
    if (s.size() != 1 || s[0] < '0' + kMinScale || s[0] > '0' + kMaxScale)
        return std::nullopt;
    return s[0] - '0';
}

// A whole number from low to high, in decimal digits alone.
std::optional<int> parseCount(std::string_view s, int low, int high) {
    // The length limit also keeps n from overflowing below: with high 1000 at most four digits
    // pass, so n stays within 9999. Leading zeros count towards it: "0010" is 10, "00010" is
    // refused.
    if (s.empty() || s.size() > std::to_string(high).size())
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

// The batch name's one number, or nullopt when it has none, more than one, or a % that starts
// no number.
std::optional<NumberedName> parseNumberedName(std::string_view pattern) {
    NumberedName name;
    // Where literal characters go: the prefix until the number is found, the suffix from then on.
    std::string* part = &name.prefix;
    bool found = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            *part += pattern[i];
            continue;
        }
        // Looked at before the number, so that "%%" may stand on either side of it: "50%%-%d" has
        // the prefix "50%-".
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        if (found)
            return std::nullopt;
        std::size_t j = i + 1;
        // Only the first 0 is the padding flag; the digits after it are the width. "%03d" gives
        // width 3 with zeros, and "%0d" width 0, which pads nothing.
        if (j < pattern.size() && pattern[j] == '0') {
            name.zeroPadded = true;
            ++j;
        }
        int width = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            width = width * 10 + (pattern[j] - '0');
            // Checked after each digit, so a long run of digits stops here before width can
            // overflow.
            if (width > kMaxNumberWidth)
                return std::nullopt;
            ++j;
        }
        // Refuses a pattern that ends inside the number, as "a%3", and any letter but d. The end
        // is tested first, since j may be one past the last character.
        if (j == pattern.size() || pattern[j] != 'd')
            return std::nullopt;
        name.width = width;
        found = true;
        part = &name.suffix;
        // Leaves i on the d; the loop's own step then moves past it.
        i = j;
    }
    if (!found)
        return std::nullopt;
    return name;
}

} // namespace

std::string NumberedName::forLine(long long line) const {
    std::string digits = std::to_string(line);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), zeroPadded ? '0' : ' ');
    return prefix + digits + suffix;
}

ParsedCommandLine parseRenderCommandLine(std::span<const std::string_view> args) {
    // The third field marks an option that takes a value, and 0 stands for no short letter. A name
    // added here needs its own branch in onOption, or it falls through to the last one and acts as
    // --proportional.
    static constexpr cli::OptionSpec kOptions[] = {
        {"--help", 'h'},
        {"--version", 'V'},
        {"--output", 'o', true},
        {"--text-file", 0, true},
        {"--format", 0, true},
        {"--pictures", 0, true},
        {"--alphabet", 0, true},
        {"--list-alphabets"},
        {"--background", 0, true},
        {"--scale", 0, true},
        {"--layout", 0, true},
        {"--direction", 0, true},
        {"--columns", 0, true},
        {"--gap", 0, true},
        {"--proportional"},
        {"--check"},
        {"--sheet"},
    };
    ParsedCommandLine result;
    RenderOptions& options = result.options;
    bool help = false;
    bool version = false;
    bool listAlphabets = false;
    // Format and output are kept as typed until the whole line is read. An unknown format then
    // does not get in the way of --help, and a missing -o can be told from a given one.
    std::optional<std::string> format;
    std::optional<std::string> output;
    std::vector<std::string> words;
    // The first option given that only the fit layout takes.
    std::optional<std::string> fitOnly;
    // Returns a copy of result, in which the options read so far remain; they mean nothing once
    // the action is Usage.
    auto usage = [&result](std::string problem) {
        result.action = ParsedCommandLine::Action::Usage;
        result.problem = std::move(problem);
        return result;
    };

    // Records one option and returns what is wrong with it, or nullopt. A repeated option simply
    // overwrites its earlier value, so "--scale 2 --scale 3" gives 3.
    auto onOption = [&](std::string_view name,
                        std::string_view value) -> std::optional<std::string> {
        const std::string v(value);
        if (name == "--help") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--check" || name == "--sheet") {
            const Task task = name == "--check" ? Task::Check : Task::Sheet;
            // Giving the same one twice is accepted; only the two together clash, whichever comes
            // first.
            if (options.task != Task::Render && options.task != task)
                return "--check and --sheet cannot be given together";
            options.task = task;
        } else if (name == "--output") {
            if (v.empty())
                return "option '--output' needs a file name";
            output = v;
        } else if (name == "--text-file") {
            if (v.empty())
                return "option '--text-file' needs a file name";
            options.textFile = v;
        } else if (name == "--format") {
            format = v;
        } else if (name == "--list-alphabets") {
            listAlphabets = true;
        } else if (name == "--alphabet") {
            if (v.empty())
                return "option '--alphabet' needs a name";
            options.alphabet = v;
        } else if (name == "--pictures") {
            if (v.empty())
                return "option '--pictures' needs a folder";
            options.pictures = v;
        } else if (name == "--background") {
            if (v == "transparent") {
                options.transparent = true;
            } else if (auto colour = parseColour(v)) {
                // Undoes an earlier "--background transparent", so that the last one given
                // decides.
                options.transparent = false;
                options.background = *colour;
            } else {
                return "option '--background' takes #rrggbb or transparent, not '" + v + "'";
            }
        } else if (name == "--scale") {
            // The range in the message is written out, unlike those of --columns and --gap, and
            // must change together with kMinScale and kMaxScale.
            auto scale = parseScale(v);
            if (!scale)
                return "option '--scale' takes a whole number from 1 to 8, not '" + v + "'";
            options.scale = *scale;
        } else if (name == "--layout") {
            if (v != "window" && v != "fit")
                return "option '--layout' takes window or fit, not '" + v + "'";
            options.layout = v == "window" ? Layout::Window : Layout::Fit;
        } else {
            // What is left are the options of the fit layout. They are stored at once, as --layout
            // fit may still follow; the name kept here lets the check after parsing refuse them
            // under the window layout.
            if (!fitOnly)
                fitOnly = std::string(name);
            render::FitSpacing& spacing = options.spacing;
            if (name == "--direction") {
                if (v == "ltr")
                    spacing.direction = render::Direction::LeftToRight;
                else if (v == "rtl")
                    spacing.direction = render::Direction::RightToLeft;
                else if (v == "ttb")
                    spacing.direction = render::Direction::TopToBottom;
                else
                    return "option '--direction' takes ltr, rtl or ttb, not '" + v + "'";
            } else if (name == "--columns") {
                const auto columns = parseCount(v, render::kMinFitColumns, render::kMaxFitColumns);
                if (!columns)
                    return "option '--columns' takes a whole number from " +
                           std::to_string(render::kMinFitColumns) + " to " +
                           std::to_string(render::kMaxFitColumns) + ", not '" + v + "'";
                spacing.columns = *columns;
            } else if (name == "--gap") {
                const auto gap = parseCount(v, 0, render::kMaxFitGap);
                if (!gap)
                    return "option '--gap' takes a whole number of pixels from 0 to " +
                           std::to_string(render::kMaxFitGap) + ", not '" + v + "'";
                spacing.gap = *gap;
            } else {
                spacing.proportional = true;
            }
        }
        return std::nullopt;
    };
    auto onWord = [&](std::string_view word) -> std::optional<std::string> {
        words.emplace_back(word);
        return std::nullopt;
    };
    // A problem found while reading the arguments is reported even when --help is among them.
    if (auto problem = cli::parseArguments(args, kOptions, onOption, onWord))
        return usage(*problem);

    if (help) {
        result.action = ParsedCommandLine::Action::Help;
        return result;
    }
    if (version) {
        result.action = ParsedCommandLine::Action::Version;
        return result;
    }
    // Answered before the checks below, as help and version are, so that none of the three needs a
    // text or an output file.
    if (listAlphabets) {
        result.action = ParsedCommandLine::Action::ListAlphabets;
        return result;
    }
    if (options.pictures && options.alphabet)
        return usage("--pictures and --alphabet cannot be given together");

    // Window is the default, so "--gap 5" alone is refused as well. Of several such options the
    // message names the first.
    if (fitOnly && options.layout == Layout::Window)
        return usage("option '" + *fitOnly +
                     "' needs --layout fit: the window layout keeps the window's cells");
    // Has to come before a lone "-" is stored as textFile below; after that, the word itself would
    // look like a second source of text.
    if (!words.empty() && options.textFile)
        return usage("a text is given both with --text-file and on the command line");
    // Only "-" as the single word means standard input; "- a" is the plain text "- a".
    if (words.size() == 1 && words[0] == "-") {
        options.textFile = "-";
    } else if (!words.empty()) {
        // Unquoted words are one text, as FIGlet takes them.
        std::string text = words[0];
        for (std::size_t i = 1; i < words.size(); ++i)
            text += ' ' + words[i];
        // Set even when the joined text is empty: it is having a value, not its length, that keeps
        // the run from becoming a batch.
        options.text = std::move(text);
    }
    // At most one of text and textFile is set by now, so the message can quote whichever is there.
    if (options.task != Task::Render && (options.text || options.textFile))
        return usage("--check and --sheet take no text: '" +
                     (options.text ? *options.text : "--text-file " + *options.textFile) + "'");
    // Ends before an output file is asked for, since the report goes to standard output.
    if (options.task == Task::Check) {
        if (output)
            return usage("--check writes its report to standard output, not to a file");
        return result;
    }
    if (!output)
        return usage("no output file: give one with -o FILE");
    options.output = *output;
    // --format wins over the extension: "-o a.png --format bmp" writes a BMP.
    if (format) {
        auto named = formatNamed(*format);
        if (!named)
            return usage("option '--format' takes bmp or png, not '" + *format + "'");
        options.format = *named;
    } else if (options.output == "-") {
        // The name "-" has no extension to go by, and BMP is not assumed.
        return usage("standard output needs --format bmp or --format png");
    } else if (auto fromName = formatOfName(options.output)) {
        options.format = *fromName;
    } else {
        return usage("cannot tell the format of '" + options.output +
                     "': name it .bmp or .png, or give --format");
    }
    // Waits until the format is settled, as that may come from --format or from the name.
    if (options.transparent && options.format != Format::Png)
        return usage("a transparent background needs PNG output");
    // No text from either source means a batch, with a text on each line of standard input. A
    // sheet has no text either, hence the test of the task.
    if (!options.text && !options.textFile && options.task == Task::Render) {
        if (options.output == "-")
            return usage("a batch writes one file per line: give -o a name with %d in it");
        auto numbered = parseNumberedName(options.output);
        if (!numbered)
            return usage("a batch needs one line number in the output name, such as "
                         "label-%03d.png, not '" +
                         options.output + "'");
        // "%d/../same.png" would write every line over the one before.
        const auto normal = [&](long long line) {
            return std::filesystem::path(numbered->forLine(line)).lexically_normal();
        };
        if (normal(1) == normal(2))
            return usage("the output name '" + options.output +
                         "' gives every line the same file: the number must stay in the name");
        options.numbered = *numbered;
    }
    return result;
}

// Plain text, not a printf format: its %d and %03d are meant to be seen. The ranges and defaults
// in it are written by hand, so a change to the limits or to RenderOptions has to be repeated
// here.
std::string renderHelpText() {
    return "Usage: glyphora-render [options] -o FILE TEXT...\n"
           "       glyphora-render [options] -o NAME-%03d.png < LINES\n"
           "       glyphora-render [--pictures DIR] --check\n"
           "       glyphora-render [options] --sheet -o FILE\n"
           "Makes the picture of TEXT that Glyphora's window saves, or one picture for every\n"
           "line of standard input. Several words make one text, joined by spaces; - reads\n"
           "the text from standard input.\n"
           "\n"
           "  -o, --output FILE      the file to write, .bmp or .png; - for standard output\n"
           "                         (not a terminal). In a batch, %d (or %03d) in FILE\n"
           "                         becomes the line number\n"
           "  --text-file FILE       read the text from FILE (- for standard input), its\n"
           "                         last line break dropped\n"
           "  --format bmp|png       the format, whatever FILE's extension\n"
           "  --pictures DIR         read the letter pictures from the folder DIR\n"
           "  --alphabet NAME        read them from the alphabet NAME (Default, or a folder in\n"
           "                         the alphabets folder)\n"
           "  --list-alphabets       list the alphabets and their folders, and exit\n"
           "  --background COLOUR    #rrggbb (default #ffffff), or transparent for PNG\n"
           "  --scale N              every length N times as long, 1 to 8 (default 1)\n"
           "  --layout window|fit    the window's picture (default; 40 characters at most),\n"
           "                         or the cells of the text alone, for any length\n"
           "  --check                report on the picture folder: its characters and\n"
           "                         sequences, and the files that do not read, clash or\n"
           "                         serve no text; exit status 1 when a picture does not\n"
           "                         read or blank.bmp is missing\n"
           "  --sheet                one picture of every picture in the folder, each with\n"
           "                         its code points beneath it\n"
           "With --layout fit:\n"
           "  --direction ltr|rtl|ttb  rows from the left (default) or from the right, or\n"
           "                         columns from the top, placed left to right\n"
           "  --columns N            cells in a row (a column for ttb), 1 to 1000 (10)\n"
           "  --gap N                pixels between cells, 0 to 1000 (default: the window's)\n"
           "  --proportional         each picture as wide as its drawn columns; a space\n"
           "                         keeps a cell's width\n"
           "\n"
           "  -h, --help             show this help and exit\n"
           "  -V, --version          show the version number and exit\n"
           "Options take their value as the next argument or after '=' (--scale=2); -o also\n"
           "joined (-ofile.png), but never after '=' (-o=file.png is refused).\n"
           "\n" +
           std::string(graphics::pictureFolderHelp()) + std::string(graphics::alphabetsHelp()) +
           "A batch shows its progress when standard error is a terminal, unless NO_COLOR is\n"
           "set or TERM is dumb.\n"
           "Exit status: 0 when every picture was written, 1 when one could not be, 2 for a\n"
           "wrong command line.\n";
}

std::string renderVersionText() {
    return std::string(kProgramName) + " " + version::kFileVersion + "\n";
}

} // namespace glyphora::render_cli
