#include "render_cli/program.h"

#include "graphics/picture_folder.h"
#include "render_cli/folder_tasks.h"
#include "render_cli/options.h"
#include "render_cli/run.h"

#include <iostream>

namespace glyphora::render_cli {

int runProgram(std::span<const std::string_view> args, ProgramStreams streams) {
    const ParsedCommandLine line = parseRenderCommandLine(args);
    switch (line.action) {
    case ParsedCommandLine::Action::Help:
        std::cout << renderHelpText();
        return 0;
    case ParsedCommandLine::Action::Version:
        std::cout << renderVersionText();
        return 0;
    case ParsedCommandLine::Action::Usage:
        std::cerr << kProgramName << ": " << line.problem << "\nTry '" << kProgramName
                  << " --help' for more information.\n";
        return kExitUsage;
    case ParsedCommandLine::Action::Run:
        break;
    }
    const RenderOptions& options = line.options;
    // A closed input would read as an empty batch, and the run would end well having made
    // nothing.
    if (options.task == Task::Render && !options.text && streams.inputClosed) {
        std::cerr << kProgramName << ": cannot read the lines: standard input is closed\n";
        return kExitFailed;
    }
    const std::string folder = graphics::choosePictureFolder(
        {options.pictures ? graphics::absoluteFolder(*options.pictures) : std::string(),
         graphics::userPictureFolder(), graphics::executableFolder()});
    // Messages name a picture as the user named its folder.
    const std::string shownFolder =
        options.pictures ? graphics::withClosingSeparator(*options.pictures) : folder;
    const RunStreams runStreams{std::cin, std::cout, std::cerr, streams.errorIsTerminal};
    switch (options.task) {
    case Task::Check:
        return runCheck(folder, shownFolder, runStreams);
    case Task::Sheet:
        return runSheet(options, folder, shownFolder, runStreams);
    case Task::Render:
        break;
    }
    return runRender(options, folder, shownFolder, runStreams);
}

} // namespace glyphora::render_cli
