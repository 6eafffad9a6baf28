#include "core/native_file.h"
#include "core/file_replace.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

namespace glyphora {

namespace fs = std::filesystem;

// Windows programs rarely meet symbolic links, and the C++ library here cannot read them: the
// path is taken as it is.
LinkTarget resolveLinks(const fs::path& path) {
    return {LinkTarget::Status::Followed, path};
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on disk: there is nothing left to flush.
bool flushFolder(const fs::path&) {
    return true;
}

namespace native {

namespace {

// The replacement reports its failures by errno on every system (file_replace.h): the system's
// codes for what a save meets, turned into the C library's numbers.
void setErrnoFromLastError() {
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
        errno = EACCES;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EBUSY;
        break;
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    case ERROR_INVALID_NAME:
        errno = EINVAL;
        break;
    default:
        errno = EIO;
        break;
    }
}

// A handle wrapped in a C library descriptor in binary mode, so that ReplaceSeam::write sees the
// same kind of descriptor as on POSIX and can hand bytes on with _write unchanged. Closing the
// descriptor closes the handle with it.
int descriptorOf(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

} // namespace

// No permission bits here: a file counts as read-only by its read-only attribute.
FileState stateOf(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    return {true, folder, !folder && !(attributes & FILE_ATTRIBUTE_DEVICE),
            !(attributes & FILE_ATTRIBUTE_READONLY), std::nullopt};
}

// Shared with no one while it is written: nobody reads a half-written picture. Not marked
// hidden, because the move would carry the mark over to the target.
int createExclusive(const fs::path& path, unsigned, bool& taken) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    taken = handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS;
    const int fd = descriptorOf(handle);
    if (fd < 0 && handle != INVALID_HANDLE_VALUE)
        ::DeleteFileW(path.c_str());
    return fd;
}

bool setMode(int, unsigned) {
    return true;
}

std::ptrdiff_t writeSome(int fd, const void* data, std::size_t size) {
    return ::_write(fd, data, unsigned(size));
}

bool flush(int fd) {
    if (::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))))
        return true;
    setErrnoFromLastError();
    return false;
}

// Windows has no flush of many files at once.
std::vector<int> flushAll(std::span<const int> fds) {
    std::vector<int> reasons;
    for (const int fd : fds)
        reasons.push_back(flush(fd) ? 0 : errno);
    return reasons;
}

bool close(int fd) {
    return ::_close(fd) == 0;
}

void remove(const fs::path& path) {
    ::DeleteFileW(path.c_str());
}

// The C library's rename refuses an existing target here; this replaces it in one step.
bool renameOver(const fs::path& from, const fs::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromLastError();
    return false;
}

std::optional<int> descriptorNamed(const fs::path&) {
    return std::nullopt;
}

int openExisting(const fs::path& path) {
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace native

} // namespace glyphora
