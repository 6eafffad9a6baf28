/*
 * Starts the program named by GLYPHORA_RENDER_PROGRAM and brings back what a test needs to judge
 * it. Three functions fork and call execv themselves: one keeps the streams in temporary files,
 * one returns the child's process id without waiting, and one can put the streams on a
 * pseudo-terminal; the last hands a command line to the shell. The argument vector is built before
 * the fork, and a child that cannot become the program leaves with status 127. Output files are
 * read after the child has been waited for.
 */
#include "run_program.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <sys/ioctl.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace glyphora::test {
namespace {

// Unnamed files rather than pipes, so that no amount of output can block the child.
struct TempFile {
    TempFile() : file(std::tmpfile()) {
        if (!file)
            throw std::runtime_error("no temporary file");
    }
    ~TempFile() { std::fclose(file); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string contents() const {
        // The child wrote through a duplicate of this descriptor and so moved the shared offset to
        // the end; reading has to start over from the front.
        std::rewind(file);
        std::string text;
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        return text;
    }
    std::FILE* file;
};

// The program's argument vector for execv, pointing into args.
std::vector<char*> renderArgv(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(GLYPHORA_RENDER_PROGRAM)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

} // namespace

ProgramRun runRenderProgram(const std::vector<std::string>& args, const std::string& input) {
    TempFile in, out, err;
    std::fwrite(input.data(), 1, input.size(), in.file);
    // The child reads the descriptor, not this stdio stream: unflushed text would be missing, and
    // without the rewind the shared offset would stand at the end of the input.
    std::fflush(in.file);
    std::rewind(in.file);
    std::vector<char*> argv = renderArgv(args);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(fileno(in.file), STDIN_FILENO);
        dup2(fileno(out.file), STDOUT_FILENO);
        dup2(fileno(err.file), STDERR_FILENO);
        execv(argv[0], argv.data());
        // _exit, unlike exit, neither runs the test process's exit handlers in the copy nor
        // flushes its buffered output a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProgramRun run;
    // A program ended by a signal gives -1; one that execv could not start gives 127.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.contents();
    run.err = err.contents();
    return run;
}

pid_t startRenderProgram(const std::vector<std::string>& args, const std::string& input,
                         int ignored) {
    std::vector<char*> argv = renderArgv(args);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Here input is a path, not the text itself as in runRenderProgram.
        const int in = open(input.c_str(), O_RDONLY);
        const int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // An ignored signal stays ignored across execv, so the program begins with it ignored.
        if (ignored != 0)
            signal(ignored, SIG_IGN);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

ProgramRun runRenderOnTerminal(const TerminalRun& setup) {
    TempFile in, out, err;
    std::fwrite(setup.input.data(), 1, setup.input.size(), in.file);
    std::fflush(in.file);
    std::rewind(in.file);
    std::vector<char*> argv = renderArgv(setup.args);

    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = (unsigned short)setup.columns;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("no pseudo-terminal");
    termios mode{};
    ::tcgetattr(slave, &mode);
    mode.c_oflag &= ~tcflag_t(OPOST);
    mode.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(slave, TCSANOW, &mode);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // In a new session the child has no controlling terminal, which lets it take the slave side as
    // its own.
    if (child == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        dup2(setup.inTerminal ? slave : fileno(in.file), STDIN_FILENO);
        dup2(setup.outTerminal ? slave : fileno(out.file), STDOUT_FILENO);
        dup2(setup.errTerminal ? slave : fileno(err.file), STDERR_FILENO);
        ::close(master);
        ::close(slave);
        for (const auto& [name, value] : setup.environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Entered in the child alone, so the test process keeps its working folder.
        if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(slave);
    if (setup.inTerminal) {
        // Typed lines, then the end of input at the start of a line.
        const std::string typed = setup.input + char(mode.c_cc[VEOF]);
        if (::write(master, typed.data(), typed.size()) != ssize_t(typed.size()))
            throw std::runtime_error("cannot type at the terminal");
    }
    // Read until the program, the terminal's last user, has closed it.
    ProgramRun run;
    char buffer[4096];
    // On Linux, read fails once no slave descriptor is open, which ends the loop. The parent's own
    // slave had to be closed first, or this would wait forever.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        run.terminal.append(buffer, std::size_t(n));
    // Closed only once the program has ended: closing it hangs up the program's terminal.
    int status = 0;
    waitpid(child, &status, 0);
    ::close(master);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.contents();
    run.err = err.contents();
    return run;
}

int runRenderInShell(const std::string& shellArgs) {
    // The quotes keep the program's path one word, while shellArgs stays open to the shell, so
    // redirections and a trailing & work.
    const std::string command = std::string("'") + GLYPHORA_RENDER_PROGRAM + "' " + shellArgs;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace glyphora::test
