// The save of a translation as a file, made through a durable replacement (core/file_replace.h):
// a failed save leaves the old file as it was and no temporary file behind.
#pragma once

#include "core/file_replace.h"

#include <cstdint>
#include <span>
#include <string>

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

} // namespace glyphora::graphics
