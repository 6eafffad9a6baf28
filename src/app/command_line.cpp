/*
 * Turns the arguments into one CommandLine and picks the window system from environment values
 * handed in by the caller. Parsing only records what was given and settles conflicts once all
 * arguments are read; whether the alphabet exists is looked up later, when the parsed line is
 * passed on to be applied. A usage error carries neither folder nor alphabet, so applying such a
 * line changes nothing.
 */
#include "app/command_line.h"

#include "core/command_line.h"
#include "glyphora/version.h"
#include "graphics/picture_folder.h"

namespace glyphora::app {
namespace {

constexpr cli::OptionSpec kOptions[] = {
    {"--help", 'h'},
    {"--version"},
    {"--pictures", 0, true, "a folder"},
    {"--alphabet", 0, true, "a name"},
};

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine result;
    // Flags rather than an action set at once, so that order does not matter: "--version --help"
    // still ends as Help.
    bool help = false;
    bool version = false;
    const auto problem = cli::parseArguments(
        args, kOptions,
        [&](std::string_view name, std::string_view value) -> std::optional<std::string> {
            if (name == "--help") {
                help = true;
            } else if (name == "--version") {
                version = true;
            } else if (name == "--alphabet") {
                if (value.empty())
                    return "option '--alphabet' needs a name";
                result.alphabet = std::string(value);
            } else {
                // Whatever the branches above leave over is taken as --pictures, so a new entry in
                // kOptions needs a branch of its own or its value would land here.
                if (value.empty())
                    return "option '--pictures' needs a folder";
                result.pictures = std::string(value);
            }
            return std::nullopt;
        },
        [](std::string_view argument) -> std::optional<std::string> {
            return "unexpected argument '" + std::string(argument) + "'";
        });
    const std::optional<std::string> conflict =
        result.pictures && result.alphabet
            ? std::optional<std::string>("--pictures and --alphabet cannot be given together")
            : std::nullopt;
    // A parse problem is reported ahead of the conflict, and either one overrides --help and
    // --version.
    if (problem || conflict) {
        result.action = CommandLine::Action::Usage;
        result.problem = problem ? *problem : *conflict;
        result.pictures.reset();
        result.alphabet.reset();
    } else if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    }
    return result;
}

std::optional<std::string> useCommandLineAlphabet(const CommandLine& line) {
    if (!line.alphabet)
        return std::nullopt;
    // Looked up before it is set, so an unknown name leaves the run's alphabet as it was.
    if (!graphics::findUserAlphabet(*line.alphabet, graphics::executableFolder()))
        return graphics::unknownAlphabetProblem(*line.alphabet);
    graphics::useCommandLineAlphabet(*line.alphabet);
    return std::nullopt;
}

std::string helpText() {
    return std::string(kUsageLine) +
           "\n"
           "Shows a short text as a row of letter pictures.\n"
           "\n"
           "  --pictures DIR   read the letter pictures from the folder DIR\n"
           "  --alphabet NAME  use the alphabet NAME for this run (Default, or a folder in\n"
           "                   the alphabets folder); the one chosen in the window is kept\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version number and exit\n"
           "\n" +
           std::string(graphics::pictureFolderHelp()) + std::string(graphics::alphabetsHelp());
}

std::string versionText() {
    return std::string("glyphora ") + version::kFileVersion + "\n";
}

WindowSystem chooseWindowSystem(const WindowEnvironment& env) {
    // A variable set to the empty string counts as unset: with QT_QPA_PLATFORM and DISPLAY empty
    // and WAYLAND_DISPLAY "wayland-0", the answer is "wayland".
    auto given = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    if (given(env.qtPlatform))
        return {};
    if (given(env.display))
        return {"xcb", {}};
    if (given(env.waylandDisplay))
        return {"wayland", {}};
    // The platform is nullopt here as it is for one the user named, so only a non-empty noWindow
    // tells the two apart.
    return {std::nullopt, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
}

} // namespace glyphora::app
