// The registry file on disk: whole reads, the writers' lock, replacement, and keeping a broken
// file aside. Failures of the file system come back as results, never as exceptions.
#pragma once

#include "settings/registry.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glyphora::settings {

// A settings file this large is not one the program wrote; it is refused rather than read.
inline constexpr std::size_t kMaxRegistryFileBytes = 16 * 1024 * 1024;
// Broken files kept within the same second get the suffixes -2 up to this.
inline constexpr int kMaxKeptNamesPerSecond = 1000;

struct FileContent {
    enum class Status { Read, Missing, TooLarge, Failed };
    Status status = Status::Missing;
    std::string bytes;
};

// Missing also when a folder on the way is missing or is a file, or the path is longer than the
// system takes; Failed for a file that exists and cannot be read, or is not a regular file.
FileContent readRegistryFile(const std::filesystem::path& file);

std::filesystem::path lockPathFor(const std::filesystem::path& file); // <file>.lock

// How long a writer waits for another to let the lock go, and how often it looks.
inline constexpr std::chrono::milliseconds kWriterLockWait{3000};
inline constexpr std::chrono::milliseconds kWriterLockPoll{20};

// An exclusive advisory lock (flock) on <file>.lock, held for the object's lifetime, once it was
// free within kWriterLockWait. It lives on a file of its own: the registry file is replaced by
// rename, and a lock on it would stay with the old file while the next writer locks the new one.
class WriterLock {
public:
    explicit WriterLock(const std::filesystem::path& file);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Not held because another holder kept the lock for all of kWriterLockWait.
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// Creates the folder and its missing parents, readable by the user alone. True when it exists;
// otherwise errno tells why.
bool createFolder(const std::filesystem::path& folder);

// Replaces the file durably (core/file_replace.h), private to the user, through its fixed
// temporary name <file>.tmp: the caller holds the WriterLock, and one left by a crashed writer is
// replaced. A link is followed and stays a link. False when the new content may not have
// reached the disk; the old file is then as it was, or the new one in place but not flushed.
// Content larger than kMaxRegistryFileBytes, which no read would take, is refused: false, the old
// file as it was.
bool replaceRegistryFile(const std::filesystem::path& file, std::string_view content,
                         const WriteSeam& seam);

// Renames the file to <file>.broken-YYYYMMDD-HHMMSS (local time), or with -2, -3, ... added when
// that name is taken; never over an existing file. A link is followed: the file it names is kept
// aside in its own folder, and the link left in place, so that the next write goes through it.
// nullopt when it cannot be renamed.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file);

} // namespace glyphora::settings
