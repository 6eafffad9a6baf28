// Why a file could not be read, created or written, in a few plain words: the system's error
// number (errno; the Windows part of the file code turns its own codes into these) as the
// command-line programs report it after the file's name. The window's messages are its own and
// never use these.
#pragma once

#include <string>

namespace glyphora {

enum class FileAccess { Read, Create, Write };

// "it is a folder", "its folder does not exist", "the disk is full"...: completes
// "cannot create out.png: ". An error without a phrase of its own gives the system's text in
// lower case; 0 (no error known) gives "the system gave no reason".
std::string fileErrorReason(int error, FileAccess access);

// "cannot create out.png: it is a folder": the whole message without the program's name.
std::string fileErrorMessage(FileAccess access, const std::string& path, int error);

} // namespace glyphora
