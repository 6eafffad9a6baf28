// Where the letter pictures live and which file, if any, serves a character. Plain C++ on the
// POSIX file system; nothing is cached, so every lookup sees the folder as it is now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphora::graphics {

inline constexpr std::string_view kBlankPictureName = "blank.bmp";
inline constexpr std::string_view kPictureSubfolder = "img/";

// The folder of the running executable (from /proc/self/exe, links resolved), with a closing
// slash.
std::string executableFolder();

// executableFolder() followed by "img/".
std::string pictureFolder();

// False for the characters that cannot stand in a Windows file name (back slash, slash, colon,
// asterisk, question mark, double quote, less-than, greater-than, vertical bar, NUL and the
// control characters 1 to 31): they never have a picture. This also keeps "/" out of paths.
bool canNameFile(char32_t c);

// The full path of the letter picture of c in folder (which ends in a slash): a regular file,
// not a folder, named c in UTF-8 followed by ".bmp", matched without regard to letter case.
// nullopt when there is none.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c);

} // namespace glyphora::graphics
