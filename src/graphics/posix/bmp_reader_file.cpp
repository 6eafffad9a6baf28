#include "graphics/bmp_reader_file.h"

#include "core/errors.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::graphics {

// O_NONBLOCK keeps the open of a named pipe from waiting for a writer; the pipe is then refused
// as no regular file.
PictureFile::PictureFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (handle_ < 0)
        throw EFOpenError(path);
    struct stat status {};
    if (::fstat(int(handle_), &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(int(handle_));
        throw EFOpenError(path);
    }
    size_ = std::uint64_t(status.st_size);
}

PictureFile::~PictureFile() {
    ::close(int(handle_));
}

std::size_t PictureFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(int(handle_), out.data() + done, out.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError();
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

} // namespace glyphora::graphics
