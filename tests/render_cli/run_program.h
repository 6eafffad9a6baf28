// Runs glyphora-render as a process, with a given standard input, and collects what it wrote.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace glyphora::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
    // What the program wrote to the terminal of a run on one (runRenderOnTerminal).
    std::string terminal;
};

// A run with some of the standard streams on a pseudo-terminal, as a user at a terminal starts
// it: the terminal neither echoes nor turns "\n" into "\r\n", so that what the program wrote
// is read back as it wrote it.
struct TerminalRun {
    std::vector<std::string> args;
    // Standard input: typed at the terminal, then Ctrl+D, when inTerminal; else read from a file.
    std::string input;
    bool inTerminal = false;
    bool outTerminal = false;
    bool errTerminal = false;
    int columns = 80;
    // The working folder; the test's own when empty.
    std::string folder;
    // Variables set (a value) or removed (nullopt) for the program.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};
ProgramRun runRenderOnTerminal(const TerminalRun& run);

// The built glyphora-render with args after its name; standard error is a file, not a terminal.
ProgramRun runRenderProgram(const std::vector<std::string>& args, const std::string& input = {});

// Starts the built glyphora-render with args after its name, reading standard input from the
// file input and writing its other streams to /dev/null, with the signal ignored (none: 0)
// ignored from the start, as nohup starts a program; the child's process id, to wait for.
pid_t startRenderProgram(const std::vector<std::string>& args, const std::string& input,
                         int ignored = 0);

// The exit status of `/bin/sh -c "glyphora-render <shellArgs>"`, for the program's streams
// redirected as a user's shell does it.
int runRenderInShell(const std::string& shellArgs);

} // namespace glyphora::test
