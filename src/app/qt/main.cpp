// Glyphora: shows a short text as a row of letter pictures.
#include "app/command_line.h"
#include "app/startup.h"
#include "core/standard_streams.h"
#include "graphics/picture_folder.h"
#include "toolkit/forms.h"
#include "toolkit/qt/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

// Holds its own copy of the text, so a later change to the environment cannot alter it. A variable
// set to nothing gives an empty string, not nullopt, so the two cases stay apart.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Qt ends the program with an abort when its platform cannot start. The window system is
// chosen and an X display tried first, so that the user reads one line and exit status 1.
std::string prepareWindowSystem() {
    // The choice comes back in one of three forms: a reason in noWindow, which ends the start; a
    // platform to force on Qt; or neither, which leaves the environment as it is.
    const glyphora::app::WindowSystem choice = glyphora::app::chooseWindowSystem(
        {environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY")});
    if (!choice.noWindow.empty())
        return choice.noWindow;
    if (!choice.platform)
        return {};
    ::setenv("QT_QPA_PLATFORM", choice.platform->c_str(), 1);
    if (*choice.platform == "xcb") {
        // xcb_connect returns a connection object even when it fails, so the failure has to be
        // asked for, and the object is released in both cases.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool failed = xcb_connection_has_error(connection) != 0;
        xcb_disconnect(connection);
        if (failed)
            return "no display at " + *environment("DISPLAY");
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    glyphora::cli::openClosedStandardStreams();
    using glyphora::app::CommandLine;
    // With argc 0 there is no program name to skip and the range is empty. The views point into
    // argv, which lasts as long as main.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine commandLine = glyphora::app::parseCommandLine(args);
    // Help, version and usage errors return before the window system is touched, so they work
    // without a display.
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(glyphora::app::helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(glyphora::app::versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Usage:
        std::fprintf(stderr, "glyphora: %s\n%s\n", commandLine.problem.c_str(),
                     std::string(glyphora::app::kUsageLine).c_str());
        return glyphora::app::kExitUsage;
    case CommandLine::Action::Run:
        break;
    }

    // The folder and the alphabet have to be in place before StartGlyphora, because showing the
    // window already renders the text.
    if (commandLine.pictures) {
        if (const auto problem =
                glyphora::graphics::commandLineFolderProblem(*commandLine.pictures)) {
            std::fprintf(stderr, "glyphora: %s\n%s\n", problem->c_str(),
                         std::string(glyphora::app::kUsageLine).c_str());
            return glyphora::app::kExitUsage;
        }
        glyphora::graphics::setCommandLinePictureFolder(
            glyphora::graphics::absoluteFolder(*commandLine.pictures));
    }
    if (const auto problem = glyphora::app::useCommandLineAlphabet(commandLine)) {
        std::fprintf(stderr, "glyphora: %s\n%s\n", problem->c_str(),
                     std::string(glyphora::app::kUsageLine).c_str());
        return glyphora::app::kExitUsage;
    }

    // Has to run before the Platform is constructed, since Qt reads QT_QPA_PLATFORM as it starts.
    const std::string noWindow = prepareWindowSystem();
    if (!noWindow.empty()) {
        std::fprintf(stderr, "glyphora: cannot open a window: %s\n", noWindow.c_str());
        return glyphora::app::kExitNoWindow;
    }

    // Qt is given the program's name alone: the command line is the program's, read above.
    int qtArgc = 1;
    // Declared before the application object, so it is destroyed after it.
    glyphora::qt::Platform platform(qtArgc, argv);
    glyphora::TApplication application;
    glyphora::StartGlyphora();
    glyphora::Application->Run();
    return 0;
}
