// The one place where the picture loader touches the file system: a file opened for reading,
// its size, and reads at an offset. Another system's version of this class is all the loader
// needs to run there (posix/bmp_reader_file.cpp, win32/bmp_reader_file.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace glyphora::graphics {

class PictureFile {
public:
    // Only a regular file can hold a picture: a missing file, a folder, a device or a named
    // pipe (which is not waited on for a writer) fails with EFOpenError naming path. path is
    // UTF-8. On Windows others may read the file while it is open but not write it, and a file
    // that another process has open for writing is refused the same way.
    explicit PictureFile(const std::string& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The size when the file was opened.
    std::uint64_t size() const { return size_; }

    // Reads into out from offset on and returns how many bytes came, fewer only where the file
    // ends (it may have shrunk since it was opened). A failing read throws EReadError.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    // A file descriptor on POSIX, a HANDLE on Windows; -1 is the invalid value of both.
    std::intptr_t handle_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace glyphora::graphics
