// The save of a translation as a file, made through a durable replacement (core/file_replace.h):
// a failed save leaves the old file as it was and no temporary file behind.
#pragma once

#include "core/file_replace.h"

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace glyphora::graphics {

// Saves bytes as path, following a symbolic link to the file it names. Throws EFCreateError
// (with path) when the file cannot be created or replaced: the folder cannot be written, path
// names a folder, or the existing file is read-only (refused even for the superuser, as a
// read-only file is refused on the system the program's files come from). Throws
// EUntrustedLink for a link that another user made in a shared folder, and EWriteError when
// writing or flushing, the file's or its folder's, stops short; EFCreateError and EWriteError
// carry path and the system's reason (EStreamError::systemError).
void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        const ReplaceSeam& seam = {});

// The same for an output named on the command line, except that a stream or device (standard
// output as "/dev/stdout", a pipe, a terminal) is written in place.
void saveOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const ReplaceSeam& seam = {});

// Outputs saved as saveOutputFile saves each, but flushed to disk together, a group at a time
// (ReplaceGroup): for a batch of many files, which then waits for the disk once a group.
class OutputGroup {
public:
    explicit OutputGroup(const ReplaceSeam& seam = {});

    // Saves bytes as path: a stream or device is written now (false), a file waits for commit
    // (true). Throws what saveOutputFile throws for a failure known already, leaving the others
    // waiting.
    bool save(const std::string& path, std::span<const std::uint8_t> bytes);
    // True when the next save must wait for a commit.
    bool full() const { return group_.full(); }
    // Finishes the waiting saves: for each, in the order of the saves, nothing or what
    // saveOutputFile would have thrown.
    std::vector<std::exception_ptr> commit();

private:
    ReplaceGroup group_;
    std::vector<std::string> paths_;
};

} // namespace glyphora::graphics
