// Runs glyphora-render as a process, with a given standard input, and collects what it wrote.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace glyphora::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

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
