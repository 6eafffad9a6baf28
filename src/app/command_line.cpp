#include "app/command_line.h"

#include "glyphora/version.h"

namespace glyphora::app {
namespace {

constexpr std::string_view kPicturesOption = "--pictures";

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine result;
    bool help = false;
    bool version = false;
    auto usage = [&result](std::string problem) {
        result.action = CommandLine::Action::Usage;
        result.problem = std::move(problem);
        result.pictures.reset();
        return result;
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with('-') || arg == "-")
            return usage("unexpected argument '" + std::string(arg) + "'");
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == kPicturesOption) {
            if (i + 1 == args.size())
                return usage("option '--pictures' needs a folder");
            result.pictures = std::string(args[++i]);
        } else if (arg.starts_with(kPicturesOption) && arg[kPicturesOption.size()] == '=') {
            result.pictures = std::string(arg.substr(kPicturesOption.size() + 1));
        } else {
            return usage("unknown option '" + std::string(arg) + "'");
        }
        if (result.pictures && result.pictures->empty())
            return usage("option '--pictures' needs a folder");
    }

    if (help)
        result.action = CommandLine::Action::Help;
    else if (version)
        result.action = CommandLine::Action::Version;
    return result;
}

// Where the user's own pictures are looked for, as graphics::userPictureFolder has it.
#ifdef _WIN32
constexpr std::string_view kUserFolderHelp =
    "Without --pictures, the pictures come from %APPDATA%\\Glyphora\\img when that folder\n"
    "exists, and otherwise from the folder img beside the program.\n";
#else
constexpr std::string_view kUserFolderHelp =
    "Without --pictures, the pictures come from $XDG_DATA_HOME/glyphora/img\n"
    "(~/.local/share/glyphora/img) when that folder exists, and otherwise from the\n"
    "folder img beside the program.\n";
#endif

std::string helpText() {
    return std::string(kUsageLine) +
           "\n"
           "Shows a short text as a row of letter pictures.\n"
           "\n"
           "  --pictures DIR  read the letter pictures from the folder DIR\n"
           "  -h, --help      show this help and exit\n"
           "  --version       show the version number and exit\n"
           "\n" +
           std::string(kUserFolderHelp);
}

std::string versionText() {
    return std::string("glyphora ") + version::kFileVersion + "\n";
}

WindowSystem chooseWindowSystem(const WindowEnvironment& env) {
    auto given = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    if (given(env.qtPlatform))
        return {};
    if (given(env.display))
        return {"xcb", {}};
    if (given(env.waylandDisplay))
        return {"wayland", {}};
    return {std::nullopt, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
}

} // namespace glyphora::app
