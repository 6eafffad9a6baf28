// The operating system's side of a file replacement (file_replace.h): the few calls that differ
// between POSIX and Windows. file_replace.cpp holds the replacement's steps once, over these.
// Private to the core's file code.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace glyphora::native {

// What is at a path now, links followed.
struct FileState {
    bool exists = false;
    bool folder = false;
    // A plain file, not a folder or device.
    bool regular = false;
    // Writable by this process as far as its permission bits or read-only attribute say.
    bool writable = false;
    // Permission bits, where the system has them.
    std::optional<unsigned> mode;
};
FileState stateOf(const std::filesystem::path& path);

// Creates path for writing, failing if the name exists (taken is then true), never through a
// link, with the permission bits mode where the system has them (less the umask). A C library
// descriptor in binary mode, or -1. On POSIX the new file is this process's temporary file
// until renameOver or remove takes it away: a signal that ends the program removes it meanwhile
// (posix/ending_signals.h). At most ReplaceGroup::kMaxFiles + 1 are held at a time: past that,
// nothing is created and the result is -1.
int createExclusive(const std::filesystem::path& path, unsigned mode, bool& taken);
// Gives the open file exactly the permission bits mode; true where the system has none.
bool setMode(int fd, unsigned mode);
// write(2) or _write of at most size bytes: the count written, or -1 with errno set.
std::ptrdiff_t writeSome(int fd, const void* data, std::size_t size);
// Has the file's content on disk.
bool flush(int fd);
// Has the content of every file on disk, at best all at once: for each, 0 when its content is,
// else the errno value of its failure.
std::vector<int> flushAll(std::span<const int> fds);
bool close(int fd);
void remove(const std::filesystem::path& path);
// Moves from over to in one step, to replacing whatever it was.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The descriptor of this process that path names (standard output as "/dev/stdout", a
// descriptor as "/dev/fd/3"), when it is open; nullopt for any other path.
std::optional<int> descriptorNamed(const std::filesystem::path& path);
// Opens an existing stream or device for writing at its own position; -1 when it cannot.
int openExisting(const std::filesystem::path& path);

} // namespace glyphora::native
