#include "core/native_file.h"
#include "core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace glyphora {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one lookup before it calls it a loop.
constexpr int kMaxLinkHops = 40;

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
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
    taken = fd < 0 && errno == EEXIST;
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

bool close(int fd) {
    return ::close(fd) == 0;
}

void remove(const fs::path& path) {
    ::unlink(path.c_str());
}

bool renameOver(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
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

} // namespace glyphora
