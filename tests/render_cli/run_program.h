// Runs glyphora-render as a process, with a given standard input, and collects what it wrote.
#pragma once

#include <string>
#include <vector>

namespace glyphora::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The built glyphora-render with args after its name; standard error is a file, not a terminal.
ProgramRun runRenderProgram(const std::vector<std::string>& args, const std::string& input = {});

// The exit status of `/bin/sh -c "glyphora-render <shellArgs>"`, for the program's streams
// redirected as a user's shell does it.
int runRenderInShell(const std::string& shellArgs);

} // namespace glyphora::test
