#include "core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace glyphora {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one lookup before it calls it a loop.
constexpr int kMaxLinkHops = 40;
// Attempts at a unique temporary name before the folder counts as one that cannot be written.
constexpr int kMaxUniqueNameTries = 100;
constexpr mode_t kNewFileMode = 0666;

// The temporary file, closed and removed unless it has been renamed over the target.
class TempFile {
public:
    TempFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TempFile() {
        close();
        if (!renamed_)
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    bool close() {
        if (fd_ < 0)
            return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    void renamed() { renamed_ = true; }

private:
    fs::path path_;
    int fd_;
    bool renamed_ = false;
};

int openNew(const fs::path& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
}

// ".<name>.XXXXXX" beside the target: hidden, and never taken for the target by a reader.
std::optional<TempFile> createUnique(const fs::path& folder, const fs::path& target, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kMaxUniqueNameTries; ++attempt) {
        std::string name = "." + target.filename().string() + ".";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        const fs::path path = folder / name;
        const int fd = openNew(path, mode);
        if (fd >= 0)
            return std::optional<TempFile>(std::in_place, path, fd);
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TempFile> createFixed(const fs::path& target, mode_t mode) {
    const fs::path path = fixedTempPath(target);
    ::unlink(path.c_str());
    const int fd = openNew(path, mode);
    if (fd < 0)
        return std::nullopt;
    return std::optional<TempFile>(std::in_place, path, fd);
}

bool writeAll(int fd, std::string_view content, const ReplaceSeam& seam) {
    while (!content.empty()) {
        const std::ptrdiff_t written = seam.write ? seam.write(fd, content.data(), content.size())
                                                  : ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

std::optional<fs::path> resolveLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec)
            return std::nullopt;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return std::nullopt;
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

ReplaceResult replaceFile(const fs::path& path, std::string_view content,
                          const ReplaceOptions& options, const ReplaceSeam& seam) {
    const auto target = resolveLinks(path);
    if (!target)
        return ReplaceResult::CannotCreate;

    // The new file is made with at most the bits it ends with, so that its content is never
    // open to more users than the old file's was.
    std::optional<mode_t> finalMode;
    if (options.mode)
        finalMode = mode_t(*options.mode);
    struct stat existing;
    if (::stat(target->c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return ReplaceResult::CannotCreate;
        if (options.refuseReadOnly &&
            ((existing.st_mode & 0222) == 0 || ::access(target->c_str(), W_OK) != 0))
            return ReplaceResult::CannotCreate;
        if (!finalMode)
            finalMode = existing.st_mode & 07777;
    }

    const fs::path folder = target->parent_path();
    const mode_t createMode = finalMode ? *finalMode & 0777 : kNewFileMode;
    auto temp = options.fixedTempName
                    ? createFixed(*target, createMode)
                    : createUnique(folder.empty() ? fs::path(".") : folder, *target, createMode);
    if (!temp)
        return ReplaceResult::CannotCreate;
    // The umask may have taken bits away at creation that the replaced file had.
    if (finalMode && ::fchmod(temp->fd(), *finalMode) != 0)
        return ReplaceResult::CannotCreate;

    if (!writeAll(temp->fd(), content, seam) || ::fsync(temp->fd()) != 0 || !temp->close())
        return ReplaceResult::WriteFailed;
    if (seam.beforeRename)
        seam.beforeRename();
    if (::rename(temp->path().c_str(), target->c_str()) != 0)
        return ReplaceResult::CannotCreate;
    temp->renamed();
    return flushFolder(folder) ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

} // namespace glyphora
