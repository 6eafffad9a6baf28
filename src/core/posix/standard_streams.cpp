#include "core/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace glyphora::cli {

ClosedStreams openClosedStandardStreams() {
    ClosedStreams closed;
    bool* flags[] = {&closed.in, &closed.out, &closed.err};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        *flags[fd] = true;
        // The lowest free number is taken, which is fd: the streams below it are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0)
            ::close(opened);
    }
    return closed;
}

} // namespace glyphora::cli
