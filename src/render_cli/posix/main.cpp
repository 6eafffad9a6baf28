#include "core/posix/ending_signals.h"
#include "core/standard_streams.h"
#include "render_cli/program.h"

#include <algorithm>
#include <iostream>
#include <malloc.h>
#include <vector>

#include <sys/ioctl.h>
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
    render_cli::ProgramStreams streams;
    streams.inputClosed = closed.in;
    streams.inputIsTerminal = isatty(STDIN_FILENO) == 1;
    streams.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    streams.errorIsTerminal = isatty(STDERR_FILENO) == 1;
    streams.errorColumns = [] {
        winsize size{};
        return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? int(size.ws_col) : 0;
    };
    return render_cli::runProgram(args, streams);
}
