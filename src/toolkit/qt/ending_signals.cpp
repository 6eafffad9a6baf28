#include "toolkit/qt/ending_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace glyphora::qt {

namespace {

// The pipe's end that the handler writes to; -1 when no watch is on.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void tellEventLoop(int) {
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char byte = 0;
        // Lost only when the pipe is full, and then it holds requests enough.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndingSignalWatch::EndingSignalWatch(std::function<void()> ended) {
    // Without a pipe (no descriptor left), the signals keep their own action.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [fd = pipe_[0], ended = std::move(ended)] {
                         // However many signals came, they ask for one end.
                         char bytes[64];
                         while (::read(fd, bytes, sizeof bytes) > 0)
                             continue;
                         ended();
                     });
    signalPipe.store(pipe_[1]);

    struct sigaction handler {};
    handler.sa_handler = tellEventLoop;
    sigemptyset(&handler.sa_mask);
    // A system call that the signal interrupts goes on, as it does when nothing handles it.
    handler.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        Previous& previous = previous_[i];
        if (::sigaction(kSignals[i], nullptr, &previous.action) == 0 &&
            previous.action.sa_handler != SIG_IGN)
            previous.replaced = ::sigaction(kSignals[i], &handler, nullptr) == 0;
    }
}

EndingSignalWatch::~EndingSignalWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (previous_[i].replaced)
            ::sigaction(kSignals[i], &previous_[i].action, nullptr);
    signalPipe.store(-1);
    notifier_.reset();
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

} // namespace glyphora::qt
