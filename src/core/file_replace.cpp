#include "core/file_replace.h"

#include "core/native_file.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

namespace glyphora {

namespace {

namespace fs = std::filesystem;

// Attempts at a unique temporary name before the folder counts as one that cannot be written.
constexpr int kMaxUniqueNameTries = 100;
// Windows' _write takes an unsigned int count; larger content goes in pieces everywhere.
constexpr std::size_t kMaxWriteChunk = std::size_t(1) << 30;
constexpr unsigned kNewFileMode = 0666;
constexpr unsigned kPermissionBits = 0777;

// The temporary file, closed and removed unless it has been renamed over the target.
class TempFile {
public:
    TempFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    // Keeps errno: it holds the reason of the step that failed.
    ~TempFile() {
        const int failure = errno;
        close();
        if (!renamed_)
            native::remove(path_);
        errno = failure;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    bool close() {
        if (fd_ < 0)
            return true;
        const bool closed = native::close(fd_);
        fd_ = -1;
        return closed;
    }
    void renamed() { renamed_ = true; }

private:
    fs::path path_;
    int fd_;
    bool renamed_ = false;
};

// ".<name>.XXXXXX" beside the target: hidden on POSIX, and never taken for the target by a
// reader.
std::optional<TempFile> createUnique(const fs::path& folder, const fs::path& target,
                                     unsigned mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kMaxUniqueNameTries; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[pick(random)];
        fs::path name = ".";
        name += target.filename();
        name += suffix;
        const fs::path path = folder / name;
        bool taken = false;
        const int fd = native::createExclusive(path, mode, taken);
        if (fd >= 0)
            return std::optional<TempFile>(std::in_place, path, fd);
        if (!taken)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TempFile> createFixed(const fs::path& target, unsigned mode) {
    const fs::path path = fixedTempPath(target);
    native::remove(path);
    bool taken = false;
    const int fd = native::createExclusive(path, mode, taken);
    if (fd < 0)
        return std::nullopt;
    return std::optional<TempFile>(std::in_place, path, fd);
}

// On failure errno is the write's reason, or 0 when the write took nothing and gave none.
bool writeAll(int fd, std::string_view content, const ReplaceSeam& seam) {
    errno = 0;
    while (!content.empty()) {
        const std::size_t chunk = std::min(content.size(), kMaxWriteChunk);
        const std::ptrdiff_t written = seam.write ? seam.write(fd, content.data(), chunk)
                                                  : native::writeSome(fd, content.data(), chunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

ReplaceResult replaceFile(const fs::path& path, std::string_view content,
                          const ReplaceOptions& options, const ReplaceSeam& seam) {
    const LinkTarget link = resolveLinks(path);
    if (link.status == LinkTarget::Status::Untrusted)
        return ReplaceResult::UntrustedLink;
    if (link.status == LinkTarget::Status::Loop) {
        errno = ELOOP;
        return ReplaceResult::CannotCreate;
    }
    const fs::path& target = link.file;

    // The new file is made with at most the bits it ends with, so that its content is never
    // open to more users than the old file's was.
    std::optional<unsigned> finalMode = options.mode;
    const native::FileState existing = native::stateOf(target);
    if (existing.exists) {
        if (!existing.regular) {
            errno = existing.folder ? EISDIR : EINVAL;
            return ReplaceResult::CannotCreate;
        }
        if (options.refuseReadOnly && !existing.writable) {
            errno = EACCES;
            return ReplaceResult::CannotCreate;
        }
        if (!finalMode)
            finalMode = existing.mode;
    }

    const fs::path folder = target.parent_path();
    const unsigned createMode = finalMode ? *finalMode & kPermissionBits : kNewFileMode;
    auto temp = options.fixedTempName
                    ? createFixed(target, createMode)
                    : createUnique(folder.empty() ? fs::path(".") : folder, target, createMode);
    if (!temp)
        return ReplaceResult::CannotCreate;
    // The umask may have taken bits away at creation that the replaced file had.
    if (finalMode && !native::setMode(temp->fd(), *finalMode))
        return ReplaceResult::CannotCreate;

    if (!writeAll(temp->fd(), content, seam) || !native::flush(temp->fd()) || !temp->close())
        return ReplaceResult::WriteFailed;
    if (seam.beforeRename)
        seam.beforeRename();
    if (!native::renameOver(temp->path(), target))
        return ReplaceResult::CannotCreate;
    temp->renamed();
    return flushFolder(folder) ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

ReplaceResult writeOutputFile(const fs::path& path, std::string_view content,
                              const ReplaceOptions& options, const ReplaceSeam& seam) {
    if (const auto fd = native::descriptorNamed(path))
        return writeAll(*fd, content, seam) ? ReplaceResult::Replaced : ReplaceResult::WriteFailed;
    if (resolveLinks(path).status == LinkTarget::Status::Untrusted)
        return ReplaceResult::UntrustedLink;
    const native::FileState state = native::stateOf(path);
    if (!state.exists || state.regular || state.folder)
        return replaceFile(path, content, options, seam);
    const int fd = native::openExisting(path);
    if (fd < 0)
        return ReplaceResult::CannotCreate;
    const bool written = writeAll(fd, content, seam);
    return native::close(fd) && written ? ReplaceResult::Replaced : ReplaceResult::WriteFailed;
}

} // namespace glyphora
