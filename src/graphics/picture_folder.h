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

// Where the pictures of one run can come from; each folder path ends in a slash.
struct PictureFolderSources {
    std::string commandLine; // the folder given with --pictures; empty when none was
    std::string user;        // userPictureFolder(); empty when the user has no home
    std::string exeFolder;   // the folder of the executable
};

// The picture folder: the command line's when one was given; else the user's own when it is a
// folder (or a link to one), so that a user can draw an alphabet without writing beside the
// installed program; else kPictureSubfolder in exeFolder. Asked afresh for every render, like
// every other lookup here: a user folder made while the program runs is used from the next
// change of the text on.
std::string choosePictureFolder(const PictureFolderSources& sources);

// The user's own picture folder: glyphora/img/ in the XDG data folder ($XDG_DATA_HOME, by
// default ~/.local/share); empty when the user has no home.
std::string userPictureFolder();

// dir as an absolute folder path with a closing slash, a relative one taken from the working
// folder. For the folder named on the command line.
std::string absoluteFolder(const std::string& dir);

// The command line's folder for the rest of the run (absoluteFolder form); empty for none.
void setCommandLinePictureFolder(std::string folder);

// choosePictureFolder from the command line's folder, userPictureFolder() as the environment
// names it now, and exeFolder.
std::string pictureFolderFor(const std::string& exeFolder);

// False for the characters that cannot stand in a Windows file name (back slash, slash, colon,
// asterisk, question mark, double quote, less-than, greater-than, vertical bar, NUL and the
// control characters 1 to 31): they never have a picture. This also keeps "/" out of paths.
bool canNameFile(char32_t c);

// The full path of the letter picture of c in folder (which ends in a slash): a regular file,
// not a folder, named c in UTF-8 followed by ".bmp", matched without regard to letter case.
// nullopt when there is none.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c);

} // namespace glyphora::graphics
