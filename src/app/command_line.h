// The program's command line and the choice of window system, worked out before Qt is touched,
// so that --help, --version and a missing display are answered without one. Plain C++, no Qt.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyphora::app {

inline constexpr std::string_view kUsageLine =
    "Usage: glyphora [--pictures DIR | --alphabet NAME] [--help] [--version]";

// Exit statuses besides 0: a window that cannot be opened, and a command line that is wrong.
inline constexpr int kExitNoWindow = 1;
inline constexpr int kExitUsage = 2;

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The folder given with --pictures, as given; nullopt when there is none.
    std::optional<std::string> pictures;
    // The alphabet given with --alphabet; nullopt when there is none.
    std::optional<std::string> alphabet;
    // For Action::Usage: what is wrong, one line without the program's name.
    std::string problem;
};

// Reads the arguments after the program's name. An error anywhere makes the whole line a usage
// error; otherwise --help wins over --version, and either over running. --pictures takes the
// next argument or the text after "=", and a later one replaces an earlier one, as --alphabet
// does; the two cannot be given together. "--" ends the options, and the program takes no other
// arguments.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// Makes the alphabet given with --alphabet the run's, in place of the stored one; nullopt when
// it is (or none was given), else the usage error naming an alphabet that does not exist.
std::optional<std::string> useCommandLineAlphabet(const CommandLine& line);

// What --help prints: the usage line, what the program does and where it reads its pictures.
std::string helpText();

// What --version prints: the program's name and its version number.
std::string versionText();

// The environment that decides the window system; an unset variable is nullopt.
struct WindowEnvironment {
    std::optional<std::string> qtPlatform; // QT_QPA_PLATFORM
    std::optional<std::string> display;    // DISPLAY
    std::optional<std::string> waylandDisplay;
};

struct WindowSystem {
    // The value to give QT_QPA_PLATFORM, or nullopt to leave it as it is.
    std::optional<std::string> platform;
    // Why no window can be opened, completing "cannot open a window: "; empty when one can.
    std::string noWindow;
};

// The window system to use. A platform the user named is kept as it is. Otherwise X11 whenever
// there is an X display, also on a Wayland desktop (through XWayland), since only there does
// the window come back at its stored position: Wayland lets no client place its own windows.
// Wayland alone is used when there is no X display; with neither there is no window.
WindowSystem chooseWindowSystem(const WindowEnvironment& env);

} // namespace glyphora::app
