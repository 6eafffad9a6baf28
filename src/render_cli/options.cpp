#include "render_cli/options.h"

#include "core/command_line.h"
#include "core/unicode.h"
#include "glyphora/version.h"
#include "graphics/picture_folder.h"

#include <filesystem>

namespace glyphora::render_cli {
namespace {

// The widest number field a batch name may ask for; a longer one is surely a mistake.
constexpr int kMaxNumberWidth = 20;

std::optional<Format> formatNamed(std::string_view name) {
    if (name == "bmp")
        return Format::Bmp;
    if (name == "png")
        return Format::Png;
    return std::nullopt;
}

std::optional<Format> formatOfName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // Windows takes either slash between folders.
    const std::size_t slash = path.find_last_of(std::string{'/', graphics::kPathSeparator});
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return formatNamed(unicode::asciiLowered(path.substr(dot + 1)));
}

std::optional<graphics::Pixel> parseColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#')
        return std::nullopt;
    const auto rgb = unicode::parseHex(s.substr(1));
    if (!rgb)
        return std::nullopt;
    return graphics::kOpaque | graphics::Pixel(*rgb);
}

std::optional<int> parseScale(std::string_view s) {
    if (s.size() != 1 || s[0] < '0' + kMinScale || s[0] > '0' + kMaxScale)
        return std::nullopt;
    return s[0] - '0';
}

// The batch name's one number, or nullopt when it has none, more than one, or a % that starts
// no number.
std::optional<NumberedName> parseNumberedName(std::string_view pattern) {
    NumberedName name;
    std::string* part = &name.prefix;
    bool found = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            *part += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        if (found)
            return std::nullopt;
        std::size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '0') {
            name.zeroPadded = true;
            ++j;
        }
        int width = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            width = width * 10 + (pattern[j] - '0');
            if (width > kMaxNumberWidth)
                return std::nullopt;
            ++j;
        }
        if (j == pattern.size() || pattern[j] != 'd')
            return std::nullopt;
        name.width = width;
        found = true;
        part = &name.suffix;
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
    static constexpr cli::OptionSpec kOptions[] = {
        {"--help", 'h'},       {"--version"},           {"--output", 'o', true},
        {"--format", 0, true}, {"--pictures", 0, true}, {"--background", 0, true},
        {"--scale", 0, true},  {"--layout", 0, true},   {"--check"},
        {"--sheet"},
    };
    ParsedCommandLine result;
    RenderOptions& options = result.options;
    bool help = false;
    bool version = false;
    std::optional<std::string> format;
    std::optional<std::string> output;
    auto usage = [&result](std::string problem) {
        result.action = ParsedCommandLine::Action::Usage;
        result.problem = std::move(problem);
        return result;
    };

    auto onOption = [&](std::string_view name,
                        std::string_view value) -> std::optional<std::string> {
        const std::string v(value);
        if (name == "--help") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--check" || name == "--sheet") {
            const Task task = name == "--check" ? Task::Check : Task::Sheet;
            if (options.task != Task::Render && options.task != task)
                return "--check and --sheet cannot be given together";
            options.task = task;
        } else if (name == "--output") {
            if (v.empty())
                return "option '--output' needs a file name";
            output = v;
        } else if (name == "--format") {
            format = v;
        } else if (name == "--pictures") {
            if (v.empty())
                return "option '--pictures' needs a folder";
            options.pictures = v;
        } else if (name == "--background") {
            if (v == "transparent") {
                options.transparent = true;
            } else if (auto colour = parseColour(v)) {
                options.transparent = false;
                options.background = *colour;
            } else {
                return "option '--background' takes #rrggbb or transparent, not '" + v + "'";
            }
        } else if (name == "--scale") {
            auto scale = parseScale(v);
            if (!scale)
                return "option '--scale' takes a whole number from 1 to 8, not '" + v + "'";
            options.scale = *scale;
        } else if (v == "window" || v == "fit") {
            options.layout = v == "window" ? Layout::Window : Layout::Fit;
        } else {
            return "option '--layout' takes window or fit, not '" + v + "'";
        }
        return std::nullopt;
    };
    auto onText = [&](std::string_view text) -> std::optional<std::string> {
        if (options.text)
            return "more than one text: '" + std::string(text) + "' (quote a text that has spaces)";
        options.text = std::string(text);
        return std::nullopt;
    };
    if (auto problem = cli::parseArguments(args, kOptions, onOption, onText))
        return usage(*problem);

    if (help) {
        result.action = ParsedCommandLine::Action::Help;
        return result;
    }
    if (version) {
        result.action = ParsedCommandLine::Action::Version;
        return result;
    }

    if (options.task != Task::Render && options.text)
        return usage("--check and --sheet take no text: '" + *options.text + "'");
    if (options.task == Task::Check) {
        if (output)
            return usage("--check writes its report to standard output, not to a file");
        return result;
    }
    if (!output)
        return usage("no output file: give one with -o FILE");
    options.output = *output;
    if (format) {
        auto named = formatNamed(*format);
        if (!named)
            return usage("option '--format' takes bmp or png, not '" + *format + "'");
        options.format = *named;
    } else if (options.output == "-") {
        return usage("standard output needs --format bmp or --format png");
    } else if (auto fromName = formatOfName(options.output)) {
        options.format = *fromName;
    } else {
        return usage("cannot tell the format of '" + options.output +
                     "': name it .bmp or .png, or give --format");
    }
    if (options.transparent && options.format != Format::Png)
        return usage("a transparent background needs PNG output");
    if (!options.text && options.task == Task::Render) {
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

std::string renderHelpText() {
    return "Usage: glyphora-render [options] -o FILE TEXT\n"
           "       glyphora-render [options] -o NAME-%03d.png < LINES\n"
           "       glyphora-render [--pictures DIR] --check\n"
           "       glyphora-render [options] --sheet -o FILE\n"
           "Makes the picture of TEXT that Glyphora's window saves, or one picture for every\n"
           "line of standard input.\n"
           "\n"
           "  -o, --output FILE      the file to write, .bmp or .png; - for standard output.\n"
           "                         In a batch, %d (or %03d) in FILE becomes the line number\n"
           "  --format bmp|png       the format, whatever FILE's extension\n"
           "  --pictures DIR         read the letter pictures from the folder DIR\n"
           "  --background COLOUR    #rrggbb (default #ffffff), or transparent for PNG\n"
           "  --scale N              every length N times as long, 1 to 8 (default 1)\n"
           "  --layout window|fit    the window's picture (default), or the cells of the text\n"
           "                         alone, ten to a row, for a text of any length\n"
           "  --check                report on the picture folder: its characters and\n"
           "                         sequences, and the files that do not read, clash or\n"
           "                         serve no text; exit status 1 when a picture does not\n"
           "                         read or blank.bmp is missing\n"
           "  --sheet                one picture of every picture in the folder, each with\n"
           "                         its code points beneath it\n"
           "  -h, --help             show this help and exit\n"
           "  --version              show the version number and exit\n"
           "\n" +
           std::string(graphics::pictureFolderHelp()) +
           "Exit status: 0 when every picture was written, 1 when one could not be, 2 for a\n"
           "wrong command line.\n";
}

std::string renderVersionText() {
    return std::string(kProgramName) + " " + version::kFileVersion + "\n";
}

} // namespace glyphora::render_cli
