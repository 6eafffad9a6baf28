// Replacing a file so that it is never lost half-way: the new content is written beside it,
// flushed to disk and only then renamed over the old file. A failed save leaves the old file as
// it was and no temporary file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <sys/types.h>

namespace glyphora::graphics {

// Writes up to count bytes to fd, as POSIX write() does; replaceable so tests can make the disk
// fill up at any point.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t count)>;

// Saves bytes as path. Throws EFCreateError (with path) when the file cannot be created or
// replaced: the folder cannot be written, path names a folder, or the existing file is
// read-only (refused even for the superuser, as a read-only file is refused on the system the
// program's files come from). Throws EWriteError when writing or flushing stops short.
void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        const WriteFunction& write = {});

} // namespace glyphora::graphics
