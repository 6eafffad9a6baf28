#include "core/posix/ending_signals.h"
#include "core/standard_streams.h"
#include "graphics/picture_folder.h"
#include "render_cli/options.h"
#include "render_cli/run.h"

#include <algorithm>
#include <iostream>
#include <malloc.h>
#include <vector>

#include <unistd.h>

using namespace glyphora;

// Every picture of a batch needs the same few buffers of half a megabyte and more. Kept on the
// heap rather than mapped and unmapped for each, they are reused, and a batch no longer spends
// most of its time faulting in fresh pages (five to six times faster here).
constexpr int kKeptBufferBytes = 32 << 20; // the largest threshold glibc takes

int main(int argc, char** argv) {
    const cli::ClosedStreams closed = cli::openClosedStandardStreams();
    removeTemporaryFileOnEndingSignals();
    std::ios::sync_with_stdio(false);
    mallopt(M_MMAP_THRESHOLD, kKeptBufferBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBufferBytes);
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    const render_cli::ParsedCommandLine line = render_cli::parseRenderCommandLine(args);
    switch (line.action) {
    case render_cli::ParsedCommandLine::Action::Help:
        std::cout << render_cli::renderHelpText();
        return 0;
    case render_cli::ParsedCommandLine::Action::Version:
        std::cout << render_cli::renderVersionText();
        return 0;
    case render_cli::ParsedCommandLine::Action::Usage:
        std::cerr << render_cli::kProgramName << ": " << line.problem << "\nTry '"
                  << render_cli::kProgramName << " --help' for more information.\n";
        return render_cli::kExitUsage;
    case render_cli::ParsedCommandLine::Action::Run:
        break;
    }
    const render_cli::RenderOptions& options = line.options;
    // A closed input would read as an empty batch, and the run would end well having made
    // nothing.
    if (!options.text && closed.in) {
        std::cerr << render_cli::kProgramName
                  << ": cannot read the lines: standard input is closed\n";
        return render_cli::kExitFailed;
    }
    const std::string folder = graphics::choosePictureFolder(
        {options.pictures ? graphics::absoluteFolder(*options.pictures) : std::string(),
         graphics::userPictureFolder(), graphics::executableFolder()});
    return render_cli::runRender(options, folder,
                                 {std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
