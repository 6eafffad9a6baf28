#include "core/file_replace.h"

#include "core/utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string>

namespace glyphora {

namespace {

namespace fs = std::filesystem;

// Attempts at a unique temporary name before the folder counts as one that cannot be written.
constexpr int kMaxUniqueNameTries = 100;
// The C library's _write takes an unsigned int count; larger content goes in pieces.
constexpr std::size_t kMaxWriteChunk = std::size_t(1) << 30;

// The temporary file, closed and removed unless it has been moved over the target. Its handle
// is wrapped in a C library descriptor in binary mode, so that ReplaceSeam::write sees the same
// kind of descriptor as on POSIX and can hand bytes on with _write unchanged.
class TempFile {
public:
    TempFile(fs::path path, HANDLE handle)
        : path_(std::move(path)), handle_(handle),
          fd_(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY)) {
        if (fd_ < 0)
            ::CloseHandle(handle_);
    }
    ~TempFile() {
        close();
        if (!moved_)
            ::DeleteFileW(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    HANDLE handle() const { return handle_; }
    const fs::path& path() const { return path_; }
    // Closing the descriptor closes the handle with it.
    bool close() {
        if (fd_ < 0)
            return true;
        const int rc = ::_close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    void moved() { moved_ = true; }

private:
    fs::path path_;
    HANDLE handle_;
    int fd_;
    bool moved_ = false;
};

// Shared with no one while it is written: nobody reads a half-written picture.
HANDLE openNew(const fs::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

// ".<name>.XXXXXX" beside the target, as on POSIX; not marked hidden, because the move would
// carry the mark over to the target.
std::optional<TempFile> createUnique(const fs::path& folder, const fs::path& target) {
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters / sizeof *kLetters - 2);
    for (int attempt = 0; attempt < kMaxUniqueNameTries; ++attempt) {
        std::wstring name = L"." + target.filename().wstring() + L".";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        const fs::path path = folder / name;
        const HANDLE handle = openNew(path);
        if (handle != INVALID_HANDLE_VALUE)
            return std::optional<TempFile>(std::in_place, path, handle);
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TempFile> createFixed(const fs::path& target) {
    const fs::path path = fixedTempPath(target);
    ::DeleteFileW(path.c_str());
    const HANDLE handle = openNew(path);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return std::optional<TempFile>(std::in_place, path, handle);
}

bool writeAll(int fd, std::string_view content, const ReplaceSeam& seam) {
    while (!content.empty()) {
        const std::size_t chunk = std::min(content.size(), kMaxWriteChunk);
        const std::ptrdiff_t written = seam.write ? seam.write(fd, content.data(), chunk)
                                                  : ::_write(fd, content.data(), unsigned(chunk));
        if (written <= 0)
            return false;
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

// Windows programs rarely meet symbolic links, and the C++ library here cannot read them: the
// path is taken as it is.
std::optional<fs::path> resolveLinks(const fs::path& path) {
    return path;
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on disk: there is nothing left to flush.
bool flushFolder(const fs::path&) {
    return true;
}

ReplaceResult replaceFile(const fs::path& target, std::string_view content,
                          const ReplaceOptions& options, const ReplaceSeam& seam) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            return ReplaceResult::CannotCreate;
        if (options.refuseReadOnly && (attributes & FILE_ATTRIBUTE_READONLY))
            return ReplaceResult::CannotCreate;
    }

    const fs::path folder = target.parent_path();
    auto temp = options.fixedTempName
                    ? createFixed(target)
                    : createUnique(folder.empty() ? fs::path(L".") : folder, target);
    if (!temp || !temp->ok())
        return ReplaceResult::CannotCreate;

    if (!writeAll(temp->fd(), content, seam) || !::FlushFileBuffers(temp->handle()) ||
        !temp->close())
        return ReplaceResult::WriteFailed;
    if (seam.beforeRename)
        seam.beforeRename();
    // The C library's rename refuses an existing target here; this replaces it in one step.
    if (!::MoveFileExW(temp->path().c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::CannotCreate;
    temp->moved();
    return ReplaceResult::Replaced;
}

} // namespace glyphora
