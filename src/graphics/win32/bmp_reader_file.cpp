#include "graphics/bmp_reader_file.h"

#include "core/errors.h"
#include "core/utf16.h"

#include <windows.h>

#include <algorithm>

namespace glyphora::graphics {
namespace {

// ReadFile counts in a DWORD; a larger read goes in pieces.
constexpr std::size_t kMaxReadChunk = std::size_t(1) << 30;

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

// Always binary: the handle reads bytes as they are, CR LF and 0x1A included. A folder cannot
// be opened without FILE_FLAG_BACKUP_SEMANTICS, and a pipe or a device is no disk file.
PictureFile::PictureFile(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(toWide(path).c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                            FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (handleOf(handle_) == INVALID_HANDLE_VALUE)
        throw EFOpenError(path);
    LARGE_INTEGER size{};
    if (::GetFileType(handleOf(handle_)) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(handleOf(handle_), &size)) {
        ::CloseHandle(handleOf(handle_));
        throw EFOpenError(path);
    }
    size_ = std::uint64_t(size.QuadPart);
}

PictureFile::~PictureFile() {
    ::CloseHandle(handleOf(handle_));
}

// Each read names its offset in an OVERLAPPED, as pread does, so reads never depend on a file
// position left by another.
std::size_t PictureFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        OVERLAPPED where{};
        where.Offset = DWORD(at & 0xFFFFFFFFu);
        where.OffsetHigh = DWORD(at >> 32);
        const DWORD want = DWORD(std::min(out.size() - done, kMaxReadChunk));
        DWORD got = 0;
        if (!::ReadFile(handleOf(handle_), out.data() + done, want, &got, &where)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            throw EReadError();
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace glyphora::graphics
