#include "render_cli/program.h"

#include "graphics/picture_folder.h"
#include "render_cli/options.h"
#include "render_cli/run.h"

#include <iostream>

namespace glyphora::render_cli {

namespace {

int usageError(const std::string& problem) {
    std::cerr << kProgramName << ": " << problem << "\nTry '" << kProgramName
              << " --help' for more information.\n";
    return kExitUsage;
}

} // namespace

int runProgram(std::span<const std::string_view> args, ProgramStreams streams) {
    const ParsedCommandLine line = parseRenderCommandLine(args);
    switch (line.action) {
    case ParsedCommandLine::Action::Help:
        std::cout << renderHelpText();
        return 0;
    case ParsedCommandLine::Action::Version:
        std::cout << renderVersionText();
        return 0;
    case ParsedCommandLine::Action::ListAlphabets:
        for (const graphics::Alphabet& alphabet :
             graphics::userAlphabets(graphics::executableFolder()))
            std::cout << alphabet.name << '\t' << alphabet.folder << '\n';
        return 0;
    case ParsedCommandLine::Action::Usage:
        return usageError(line.problem);
    case ParsedCommandLine::Action::Run:
        break;
    }
    const RenderOptions& options = line.options;
    std::string alphabetFolder;
    if (options.alphabet) {
        const auto found =
            graphics::findUserAlphabet(*options.alphabet, graphics::executableFolder());
        if (!found)
            return usageError("--alphabet: no alphabet '" + *options.alphabet + "'");
        alphabetFolder = *found;
    }
    // A closed input would read as an empty batch, and the run would end well having made
    // nothing.
    if (!options.text && streams.inputClosed) {
        std::cerr << kProgramName << ": cannot read the lines: standard input is closed\n";
        return kExitFailed;
    }
    const std::string folder =
        options.alphabet
            ? alphabetFolder
            : graphics::choosePictureFolder(
                  {options.pictures ? graphics::absoluteFolder(*options.pictures) : std::string(),
                   graphics::userPictureFolder(), graphics::executableFolder()});
    return runRender(options, folder, {std::cin, std::cout, std::cerr, streams.errorIsTerminal});
}

} // namespace glyphora::render_cli
