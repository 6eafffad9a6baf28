#include "graphics/file_save.h"

#include "core/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

// Closes and removes the temporary file unless the save went through.
class TempFile {
public:
    TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TempFile() {
        closeFd();
        if (!kept_)
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool close() { return closeFd() == 0; }
    void keep() { kept_ = true; }

private:
    int closeFd() {
        if (fd_ < 0)
            return 0;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

    std::string path_;
    int fd_;
    bool kept_ = false;
};

void writeAll(int fd, std::span<const std::uint8_t> bytes, const WriteFunction& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                                : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EWriteError();
        done += std::size_t(n);
    }
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        const WriteFunction& write) {
    namespace fs = std::filesystem;
    // A link is followed, so the file it names is replaced and the link stays.
    std::error_code ec;
    fs::path target = fs::path(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            throw EFCreateError(path);
        target = resolved;
    }

    mode_t mode = 0666;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
            ::access(target.c_str(), W_OK) != 0)
            throw EFCreateError(path);
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw EFCreateError(path);
    TempFile temp(pattern, fd);
    if (::fchmod(temp.fd(), mode) != 0)
        throw EFCreateError(path);

    writeAll(temp.fd(), bytes, write);
    if (::fsync(temp.fd()) != 0 || !temp.close())
        throw EWriteError();
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw EFCreateError(path);
    temp.keep();
    syncFolder(folder.string());
}

} // namespace glyphora::graphics
