// The system's requests that the program end, as events of the event loop: SIGTERM, which a
// desktop's logout or `kill` sends, and SIGHUP, sent when the session or terminal goes. Their
// handler may do next to nothing, so it writes a byte into a pipe of the program's own, and the
// event loop, which watches the pipe, then does the rest: the main form closes as the user
// closes it, storing the settings.
#pragma once

#include <functional>
#include <iterator>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace glyphora::qt {

// For its lifetime, turns SIGTERM and SIGHUP into calls of ended from the event loop; the
// signals act as before once it is gone. A signal that the program was started with ignored
// (nohup) stays ignored.
class EndingSignalWatch {
public:
    explicit EndingSignalWatch(std::function<void()> ended);
    ~EndingSignalWatch();
    EndingSignalWatch(const EndingSignalWatch&) = delete;
    EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP};

    int pipe_[2] = {-1, -1};
    struct Previous {
        bool replaced = false;
        struct sigaction action {};
    };
    Previous previous_[std::size(kSignals)];
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace glyphora::qt
