#include "settings/registry_file.h"

#include "core/file_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

namespace glyphora::settings {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

bool isFolder(const std::filesystem::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 0 when the path exists, else the error of looking it up.
int lookUp(const std::filesystem::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}

// rename(2) that fails with EEXIST instead of replacing; through a hard link where the file
// system lacks the flag.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

} // namespace

FileContent readRegistryFile(const std::filesystem::path& file) {
    // O_NONBLOCK keeps a FIFO put in the file's place from hanging the open; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG
                    ? FileContent::Status::Missing
                    : FileContent::Status::Failed,
                {}};
    FileContent content{FileContent::Status::Read, {}};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        content.status = FileContent::Status::Failed;
    } else if (std::uint64_t(st.st_size) > kMaxRegistryFileBytes) {
        content.status = FileContent::Status::TooLarge;
    } else {
        content.bytes.reserve(std::size_t(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                content.status = FileContent::Status::Failed;
                break;
            }
            if (got == 0)
                break;
            // The file may have grown since fstat.
            if (content.bytes.size() + std::size_t(got) > kMaxRegistryFileBytes) {
                content.status = FileContent::Status::TooLarge;
                break;
            }
            content.bytes.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    if (content.status != FileContent::Status::Read)
        content.bytes.clear();
    return content;
}

std::filesystem::path lockPathFor(const std::filesystem::path& file) {
    return withSuffix(file, ".lock");
}

WriterLock::WriterLock(const std::filesystem::path& file) {
    fd_ =
        ::open(lockPathFor(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
    if (fd_ < 0)
        return;
    // A copy of the program that stores for longer than this is stuck, or held up by hand; the
    // window closing behind it must not wait with it.
    const auto deadline = std::chrono::steady_clock::now() + kWriterLockWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            busy_ = true;
            return;
        }
        std::this_thread::sleep_for(kWriterLockPoll);
    }
}

WriterLock::~WriterLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool createFolder(const std::filesystem::path& folder) {
    if (folder.empty())
        return true;
    const int error = lookUp(folder);
    if (error == 0) {
        if (isFolder(folder))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (error != ENOENT) {
        errno = error;
        return false;
    }
    const std::filesystem::path parent = folder.parent_path();
    if (parent != folder && !createFolder(parent))
        return false;
    return ::mkdir(folder.c_str(), kPrivateFolder) == 0 || (errno == EEXIST && isFolder(folder));
}

bool replaceRegistryFile(const std::filesystem::path& file, std::string_view content,
                         const WriteSeam& seam) {
    // The next start would move such a file aside as too large and lose every setting in it.
    if (content.size() > kMaxRegistryFileBytes)
        return false;
    ReplaceOptions options;
    options.mode = kPrivateFile;
    options.fixedTempName = true;
    // A replacement that may not survive a power cut is reported as failed.
    return replaceFile(file, content, options, seam) == ReplaceResult::Replaced;
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& link) {
    const LinkTarget target = resolveLinks(link);
    if (target.status != LinkTarget::Status::Followed)
        return std::nullopt;
    const std::filesystem::path& file = target.file;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32];
    if (!::localtime_r(&now, &local) ||
        std::strftime(stamp, sizeof stamp, ".broken-%Y%m%d-%H%M%S", &local) == 0)
        return std::nullopt;
    for (int n = 1; n <= kMaxKeptNamesPerSecond; ++n) {
        const std::filesystem::path kept =
            withSuffix(file, n == 1 ? std::string(stamp) : stamp + ("-" + std::to_string(n)));
        const int error = renameNoReplace(file, kept);
        if (error == 0) {
            flushFolder(file.parent_path());
            return kept;
        }
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace glyphora::settings
