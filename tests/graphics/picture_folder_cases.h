// What the picture folder tests take from the system they run on. The table-driven lookup of
// letter pictures: what a test folder holds, the character asked for, and the file that serves
// it; cases whose answer is the same on every system are listed in test_picture_folder.cpp, and
// platformLookupCases() adds the system's own. And where the user's own folder lies.
#pragma once

#include "support/scratch_dir.h"

#include <string>
#include <vector>

namespace glyphora::graphics {

enum class Kind { File, Folder, LinkToFile, LinkToFolder, DanglingLink };

struct Entry {
    Kind kind;
    const char* name; // UTF-8
};

struct LookupCase {
    const char* label;
    std::vector<Entry> entries;
    char32_t c;
    const char* expected; // file name found, or nullptr for no picture
};

inline constexpr Kind F = Kind::File;

std::vector<LookupCase> platformLookupCases();

std::vector<std::uint8_t> tinyPicture();

// The environment variable that names the folder holding the user's own picture folder, and
// that folder's path inside it (with a closing separator).
struct UserDataFolder {
    const char* variable;
    const char* subfolder;
};
UserDataFolder userDataFolder();

} // namespace glyphora::graphics
