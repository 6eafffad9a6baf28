#include "render_cli/program.h"

#include "core/file_error.h"
#include "core/utf16.h"
#include "graphics/picture_folder.h"
#include "render_cli/folder_tasks.h"
#include "render_cli/options.h"
#include "render_cli/progress.h"
#include "render_cli/run.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace glyphora::render_cli {
namespace {

int usageError(const std::string& problem) {
    std::cerr << kProgramName << ": " << problem << "\nTry '" << kProgramName
              << " --help' for more information.\n";
    return kExitUsage;
}

// More than any layout draws, as for a line of a batch: a longer text (a file that never ends,
// as /dev/zero) is refused before it is held whole.
constexpr std::size_t kMaxTextBytes = std::size_t(1) << 20;

// The whole of a stream, with the one line break that ends it dropped (\n or \r\n), as a text
// file or an echo ends its last line; nullopt when it is longer than kMaxTextBytes.
std::optional<std::string> textOf(std::istream& in) {
    std::string text;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, std::size_t(in.gcount()));
        if (text.size() > kMaxTextBytes + 2)
            return std::nullopt;
    }
    if (text.ends_with('\n')) {
        text.pop_back();
        if (text.ends_with('\r'))
            text.pop_back();
    }
    if (text.size() > kMaxTextBytes)
        return std::nullopt;
    return text;
}

struct TextRead {
    std::string text;
    // What went wrong, after "glyphora-render: "; empty when the text was read.
    std::string problem;
};

TextRead readText(const std::string& source, bool inputClosed) {
    const std::string tooLong = " is longer than " + std::to_string(kMaxTextBytes) + " bytes";
    if (source == "-") {
        if (inputClosed)
            return {{}, "cannot read the text: standard input is closed"};
        std::optional<std::string> text = textOf(std::cin);
        if (std::cin.bad())
            return {{}, "cannot read the text: standard input gave an error"};
        if (!text)
            return {{}, "cannot read the text: standard input" + tooLong};
        return {std::move(*text), {}};
    }
    const std::filesystem::path path = pathFromUtf8(source);
    std::error_code ec;
    // A folder opens for reading on POSIX and only fails at the first read, without a word.
    if (std::filesystem::is_directory(path, ec))
        return {{}, fileErrorMessage(FileAccess::Read, source, EISDIR)};
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {{}, fileErrorMessage(FileAccess::Read, source, errno)};
    std::optional<std::string> text = textOf(file);
    if (file.bad())
        return {{}, fileErrorMessage(FileAccess::Read, source, errno)};
    if (!text)
        return {{}, "cannot read " + source + ": it" + tooLong};
    return {std::move(*text), {}};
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
    RenderOptions options = line.options;
    std::string alphabetFolder;
    if (options.alphabet) {
        const auto found =
            graphics::findUserAlphabet(*options.alphabet, graphics::executableFolder());
        if (!found)
            return usageError(graphics::unknownAlphabetProblem(*options.alphabet));
        alphabetFolder = *found;
    }
    if (options.pictures)
        if (const auto problem = graphics::commandLineFolderProblem(*options.pictures))
            return usageError(*problem);
    if (options.output == "-" && streams.outputIsTerminal)
        return usageError("standard output is a terminal, which shows no picture: redirect it "
                          "to a file or a program, or name a file with -o");

    // Without a word a run that waits for typed input would seem to hang.
    const auto sayWhatEndsInput = [&streams](std::string_view what) {
        std::cerr << kProgramName << ": reading " << what
                  << " from standard input until end of input (" << streams.endOfInputKeys << ")\n";
    };
    if (options.textFile) {
        if (*options.textFile == "-" && streams.inputIsTerminal && !streams.inputClosed)
            sayWhatEndsInput("the text");
        TextRead read = readText(*options.textFile, streams.inputClosed);
        if (!read.problem.empty()) {
            std::cerr << kProgramName << ": " << read.problem << '\n';
            return kExitFailed;
        }
        options.text = std::move(read.text);
    } else if (!options.text && options.task == Task::Render) {
        // A closed input would read as an empty batch, and the run would end well having made
        // nothing.
        if (streams.inputClosed) {
            std::cerr << kProgramName << ": cannot read the lines: standard input is closed\n";
            return kExitFailed;
        }
        if (streams.inputIsTerminal)
            sayWhatEndsInput("one text a line");
    }

    const std::string folder =
        options.alphabet
            ? alphabetFolder
            : graphics::choosePictureFolder(
                  {options.pictures ? graphics::absoluteFolder(*options.pictures) : std::string(),
                   graphics::userPictureFolder(), graphics::executableFolder()});
    std::function<int()> progressColumns;
    if (progressWanted(streams.errorIsTerminal, std::getenv("NO_COLOR"), std::getenv("TERM")))
        progressColumns = streams.errorColumns ? streams.errorColumns : [] { return 0; };
    // Messages name a picture as the user named its folder.
    const std::string shownFolder =
        options.pictures ? graphics::withClosingSeparator(*options.pictures) : folder;
    const RunStreams runStreams{std::cin, std::cout, std::cerr, progressColumns};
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
