#include "core/native_file.h"
#include "core/file_replace.h"
#include "core/posix/ending_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace glyphora {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one lookup before it calls it a loop.
constexpr int kMaxLinkHops = 40;

// The signals that end a program by default and that a user or the system sends to stop a run:
// Ctrl+C, the system's request to end, the terminal hanging up, and a reader that went away.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The temporary files being written, for the handler of the ending signals: fixed buffers,
// since the handler may neither allocate nor lock, and a lock-free flag for each, which it may
// read from any thread. A flag is set once its name is complete and cleared before the name
// changes. Enough for a group of replacements (file_replace.h) and one more file.
constexpr std::size_t kHeldSlots = ReplaceGroup::kMaxFiles + 1;
char heldTemporary[kHeldSlots][PATH_MAX];
std::atomic<bool> holdsTemporary[kHeldSlots];
static_assert(std::atomic<bool>::is_always_lock_free);

// Blocks the ending signals in this thread for its lifetime: one that came between the creation
// of a file and the holding of its name would leave the file behind.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals)
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// A slot that holds no name, or kHeldSlots when every one does. Replacements are made from one
// thread, so that a slot found free stays free until hold fills it.
std::size_t freeSlot() {
    for (std::size_t i = 0; i < kHeldSlots; ++i)
        if (!holdsTemporary[i].load())
            return i;
    return kHeldSlots;
}

// Called with the ending signals blocked, once the file exists: a name is never held for a file
// that is not ours. A name too long for the slot cannot have been created (the system refuses
// it too): nothing is held for it.
void holdTemporary(std::size_t slot, const char* path) {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return;
    std::memcpy(heldTemporary[slot], path, length + 1);
    holdsTemporary[slot].store(true, std::memory_order_release);
}

// Called once the file is renamed or removed: until then an ending signal removes it, and after
// the rename the handler's unlink finds no file of that name.
void releaseTemporary(const char* path) {
    for (std::size_t i = 0; i < kHeldSlots; ++i)
        if (holdsTemporary[i].load() && std::strcmp(heldTemporary[i], path) == 0) {
            holdsTemporary[i].store(false);
            return;
        }
}

extern "C" void removeTemporaryAndEnd(int signal) {
    for (std::size_t i = 0; i < kHeldSlots; ++i)
        if (holdsTemporary[i].load(std::memory_order_acquire))
            ::unlink(heldTemporary[i]);
    // The signal is blocked while its handler runs: raised now, it ends the program with its
    // default action as soon as the handler returns.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

// The rule of Linux's protected_symlinks: in a sticky folder that everyone may write to, a link
// counts only when it belongs to the one who follows it or to the folder's owner.
bool linkTrusted(const fs::path& link, const struct stat& linkState) {
    fs::path folder = link.parent_path();
    if (folder.empty())
        folder = ".";
    struct stat folderState;
    if (::stat(folder.c_str(), &folderState) != 0)
        return false;
    const bool shared = (folderState.st_mode & S_ISVTX) && (folderState.st_mode & S_IWOTH);
    return !shared || linkState.st_uid == ::geteuid() || linkState.st_uid == folderState.st_uid;
}

// The number after prefix in text, as a descriptor.
std::optional<int> descriptorAfter(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return std::nullopt;
    text.remove_prefix(prefix.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc() || end != text.data() + text.size() || fd < 0)
        return std::nullopt;
    return fd;
}

} // namespace

LinkTarget resolveLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {LinkTarget::Status::Followed, current};
        if (!linkTrusted(current, st))
            return {LinkTarget::Status::Untrusted, {}};
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec)
            return {LinkTarget::Status::Loop, {}};
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return {LinkTarget::Status::Loop, {}};
}

bool flushFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return flushed;
}

namespace native {

FileState stateOf(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISDIR(st.st_mode), S_ISREG(st.st_mode),
            (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0,
            unsigned(st.st_mode & 07777)};
}

int createExclusive(const fs::path& path, unsigned mode, bool& taken) {
    const EndingSignalsBlocked blocked;
    taken = false;
    const std::size_t slot = freeSlot();
    if (slot == kHeldSlots)
        return -1;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
    taken = fd < 0 && errno == EEXIST;
    if (fd >= 0)
        holdTemporary(slot, path.c_str());
    return fd;
}

bool setMode(int fd, unsigned mode) {
    return ::fchmod(fd, mode_t(mode)) == 0;
}

std::ptrdiff_t writeSome(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool flush(int fd) {
    return ::fsync(fd) == 0;
}

// fsync(2) would wait for the disk once a file. syncfs(2) has every pending write of the file
// system on disk at once (others' too); each file's own write errors are then read with
// sync_file_range(2), which waits for nothing more once they are written. A file system whose
// syncfs fails has its files flushed one by one, so that the failure is laid where it belongs.
std::vector<int> flushAll(std::span<const int> fds) {
    std::vector<int> reasons(fds.size(), 0);
    std::vector<dev_t> synced, failed;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        struct stat st;
        if (::fstat(fds[i], &st) != 0) {
            reasons[i] = errno;
            continue;
        }
        const auto seen = [&](const std::vector<dev_t>& devices) {
            return std::find(devices.begin(), devices.end(), st.st_dev) != devices.end();
        };
        if (!seen(synced) && !seen(failed))
            (::syncfs(fds[i]) == 0 ? synced : failed).push_back(st.st_dev);
        const bool flushed =
            seen(synced) ? ::sync_file_range(fds[i], 0, 0,
                                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                                 SYNC_FILE_RANGE_WAIT_AFTER) == 0
                         : ::fsync(fds[i]) == 0;
        if (!flushed)
            reasons[i] = errno;
    }
    return reasons;
}

bool close(int fd) {
    return ::close(fd) == 0;
}

void remove(const fs::path& path) {
    ::unlink(path.c_str());
    releaseTemporary(path.c_str());
}

bool renameOver(const fs::path& from, const fs::path& to) {
    const bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
    if (renamed)
        releaseTemporary(from.c_str());
    return renamed;
}

// Opening "/dev/stdout" anew would start at the file's beginning, or truncate it, where the
// shell opened it to append: the process's own descriptor is written instead.
std::optional<int> descriptorNamed(const fs::path& path) {
    const std::string text = path.lexically_normal().string();
    std::optional<int> fd;
    if (text == "/dev/stdin")
        fd = 0;
    else if (text == "/dev/stdout")
        fd = 1;
    else if (text == "/dev/stderr")
        fd = 2;
    else if (!(fd = descriptorAfter(text, "/dev/fd/")))
        fd = descriptorAfter(text, "/proc/self/fd/");
    if (!fd || ::fcntl(*fd, F_GETFD) == -1)
        return std::nullopt;
    return fd;
}

int openExisting(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

} // namespace native

void removeTemporaryFileOnEndingSignals() {
    struct sigaction handler {};
    handler.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&handler.sa_mask);
    // Any other ending signal waits while the handler runs: it would end the program before the
    // file is removed.
    for (const int signal : kEndingSignals)
        sigaddset(&handler.sa_mask, signal);
    for (const int signal : kEndingSignals) {
        struct sigaction current;
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            ::sigaction(signal, &handler, nullptr);
    }
}

} // namespace glyphora
