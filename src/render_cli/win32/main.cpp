// glyphora-render on Windows: a console program whose arguments are read from the wide command
// line, so that any text and path arrive whole whatever the ANSI code page.
#include "core/utf16.h"
#include "render_cli/program.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace glyphora;

namespace {

// A console shows the messages' UTF-8 and the progress line's control sequences only when told
// to; the console belongs to the caller too, so it gets its own settings back at the end.
class ConsoleForRun {
public:
    ConsoleForRun() : error_(GetStdHandle(STD_ERROR_HANDLE)) {
        if (!GetConsoleMode(error_, &mode_))
            return;
        console_ = true;
        codePage_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        terminal_ = (mode_ & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
                    SetConsoleMode(error_, mode_ | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    ~ConsoleForRun() {
        if (!console_)
            return;
        std::cerr.flush();
        SetConsoleMode(error_, mode_);
        SetConsoleOutputCP(codePage_);
    }
    ConsoleForRun(const ConsoleForRun&) = delete;
    ConsoleForRun& operator=(const ConsoleForRun&) = delete;

    bool terminal() const { return terminal_; }
    // The width of the console's window, not of its buffer, which is often far wider.
    int columns() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!console_ || !GetConsoleScreenBufferInfo(error_, &info))
            return 0;
        return info.srWindow.Right - info.srWindow.Left + 1;
    }

private:
    HANDLE error_;
    DWORD mode_ = 0;
    UINT codePage_ = 0;
    bool console_ = false;
    bool terminal_ = false;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::vector<std::string> utf8Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(fromWide(wide[i]));
    LocalFree(wide);
    return args;
}

} // namespace

int main() {
    // Pictures go to standard output and lines come from standard input as bytes, never with
    // line ends translated.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    std::ios::sync_with_stdio(false);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const ConsoleForRun console;
    const std::vector<std::string> utf8 = utf8Arguments();
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
    render_cli::ProgramStreams streams;
    streams.inputClosed = input == nullptr || input == INVALID_HANDLE_VALUE;
    streams.inputIsTerminal = isConsole(input);
    streams.outputIsTerminal = isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
    streams.errorIsTerminal = console.terminal();
    streams.errorColumns = [&console] { return console.columns(); };
    streams.endOfInputKeys = "Ctrl+Z then Enter";
    return render_cli::runProgram(args, streams);
}
