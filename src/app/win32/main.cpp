// Glyphora on Windows: shows a short text as a row of letter pictures. The entry of the GUI
// subsystem, with the command line read from the wide arguments.
#include "app/command_line.h"
#include "app/startup.h"
#include "core/standard_streams.h"
#include "core/utf16.h"
#include "graphics/picture_folder.h"
#include "toolkit/forms.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A program of the GUI subsystem has a standard stream only when its starter gave it one (a
// redirection, a pipe); without one, the text goes to a message box.
void Tell(DWORD stream, const std::string& text, UINT icon) {
    const HANDLE handle = GetStdHandle(stream);
    DWORD written = 0;
    if (handle && handle != INVALID_HANDLE_VALUE &&
        WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr))
        return;
    MessageBoxW(nullptr, glyphora::toWide(text).c_str(), L"Glyphora", MB_OK | icon);
}

int UsageError(const std::string& problem) {
    Tell(STD_ERROR_HANDLE,
         "glyphora: " + problem + "\n" + std::string(glyphora::app::kUsageLine) + "\n",
         MB_ICONSTOP);
    return glyphora::app::kExitUsage;
}

} // namespace

extern "C" int wmain(int argc, wchar_t* argv[]) {
    glyphora::cli::openClosedStandardStreams();
    using glyphora::app::CommandLine;
    std::vector<std::string> utf8;
    for (int i = 1; i < argc; ++i)
        utf8.push_back(glyphora::fromWide(argv[i]));
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
    const CommandLine commandLine = glyphora::app::parseCommandLine(args);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        Tell(STD_OUTPUT_HANDLE, glyphora::app::helpText(), MB_ICONINFORMATION);
        return 0;
    case CommandLine::Action::Version:
        Tell(STD_OUTPUT_HANDLE, glyphora::app::versionText(), MB_ICONINFORMATION);
        return 0;
    case CommandLine::Action::Usage:
        return UsageError(commandLine.problem);
    case CommandLine::Action::Run:
        break;
    }

    if (commandLine.pictures) {
        if (const auto problem =
                glyphora::graphics::commandLineFolderProblem(*commandLine.pictures))
            return UsageError(*problem);
        glyphora::graphics::setCommandLinePictureFolder(
            glyphora::graphics::absoluteFolder(*commandLine.pictures));
    }
    if (const auto problem = glyphora::app::useCommandLineAlphabet(commandLine))
        return UsageError(*problem);

    glyphora::TApplication application;
    glyphora::StartGlyphora();
    glyphora::Application->Run();
    return 0;
}
