// glyphora-render from its command line to its exit status, the same on every system: the
// system's own entry (posix/main.cpp, win32/main.cpp) readies the process and hands over the
// arguments as UTF-8 text.
#pragma once

#include <span>
#include <string_view>

namespace glyphora::render_cli {

struct ProgramStreams {
    // Standard input was closed when the program started.
    bool inputClosed = false;
    // Standard error is a terminal that takes the progress line's control sequences.
    bool errorIsTerminal = false;
};

// Reads the arguments after the program's name, writes help, version or the usage message, or
// makes the pictures; returns the exit status.
int runProgram(std::span<const std::string_view> args, ProgramStreams streams);

} // namespace glyphora::render_cli
