// Where the letter pictures live and which file, if any, serves a character. Plain C++ on the
// file system; nothing is cached, so every lookup sees the folder as it is now. Paths are UTF-8
// text, with the system's separator: a back slash on Windows, where messages show them so.
// Where the folders come from differs by system (posix/picture_folder.cpp,
// win32/picture_folder.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glyphora::graphics {

inline constexpr std::string_view kBlankPictureName = "blank.bmp";
inline constexpr char kPathSeparator = char(std::filesystem::path::preferred_separator);
inline constexpr std::string_view kPictureSubfolder = kPathSeparator == '/' ? "img/" : "img\\";

// The folder of the running executable with a closing separator: from /proc/self/exe with links
// resolved, or on Windows from GetModuleFileNameW.
std::string executableFolder();

// Where the pictures of one run can come from; each folder path ends in a separator.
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
// default ~/.local/share); empty when the user has no home. On Windows Glyphora\img\ in the
// roaming application data folder (%APPDATA%), empty when APPDATA names no absolute folder.
std::string userPictureFolder();
// How the programs' --help tells where the pictures come from without --pictures.
std::string_view pictureFolderHelp();

// dir as an absolute folder path with a closing separator, a relative one taken from the
// working folder. For the folder named on the command line.
std::string absoluteFolder(const std::string& dir);

// The usage error of both programs when the folder given with --pictures is none (it is missing,
// or a file), without the program's name; nullopt when dir is a folder (or a link to one).
std::optional<std::string> commandLineFolderProblem(const std::string& dir);

// The command line's folder for the rest of the run (absoluteFolder form); empty for none.
void setCommandLinePictureFolder(std::string folder);

// choosePictureFolder from the command line's folder, userPictureFolder() as the environment
// names it now, and exeFolder.
std::string pictureFolderFor(const std::string& exeFolder);

// False for the characters that cannot stand in a Windows file name (back slash, slash, colon,
// asterisk, question mark, double quote, less-than, greater-than, vertical bar, NUL and the
// control characters 1 to 31): they never have a picture. This also keeps "/" out of paths.
bool canNameFile(char32_t c);

// The full path of the letter picture of c in folder (which ends in a separator): a regular file,
// not a folder, named c in UTF-8 followed by ".bmp", matched without regard to letter case.
// nullopt when there is none.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c);

} // namespace glyphora::graphics
