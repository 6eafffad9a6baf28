// glyphora-render from its command line to its exit status, the same on every system: the
// system's own entry (posix/main.cpp, win32/main.cpp) readies the process, tells what its
// standard streams are and hands over the arguments as UTF-8 text.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace glyphora::render_cli {

struct ProgramStreams {
    // Standard input was closed when the program started.
    bool inputClosed = false;
    // Standard input is a terminal: someone types the batch's lines.
    bool inputIsTerminal = false;
    // Standard output is a terminal, which a picture's bytes would garble.
    bool outputIsTerminal = false;
    // Standard error is a terminal that takes the progress line's control sequences.
    bool errorIsTerminal = false;
    // The width of that terminal now, in columns; 0 when it cannot be told.
    std::function<int()> errorColumns;
    // What ends the input typed at the terminal: "Ctrl+D", or on Windows "Ctrl+Z then Enter".
    std::string_view endOfInputKeys = "Ctrl+D";
};

// Reads the arguments after the program's name, writes help, version or the usage message, or
// makes the pictures; returns the exit status.
int runProgram(std::span<const std::string_view> args, ProgramStreams streams);

} // namespace glyphora::render_cli
