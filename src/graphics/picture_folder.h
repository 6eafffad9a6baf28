// Where the letter pictures live and which file, if any, serves a character. Plain C++ on the
// file system; every lookup sees the folder as it is now (the one listing kept, that of the
// sequence pictures, is checked against the folder at every use). Paths are UTF-8
// text, with the system's separator: a back slash on Windows, where messages show them so.
// Where the folders come from differs by system (posix/picture_folder.cpp,
// win32/picture_folder.cpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
// The usage error of both programs for --alphabet NAME when no alphabet has that name.
std::string unknownAlphabetProblem(const std::string& name);

// dir with a separator at its end, unless it ends in one (on Windows either slash) already.
std::string withClosingSeparator(std::string dir);

// The command line's folder for the rest of the run (absoluteFolder form); empty for none.
void setCommandLinePictureFolder(std::string folder);

// choosePictureFolder from the command line's folder, userPictureFolder() as the environment
// names it now, and exeFolder; while an alphabet other than the default is in use (useAlphabet),
// that alphabet's folder instead of all three.
std::string pictureFolderFor(const std::string& exeFolder);

// ---- Named alphabets ----

// The alphabet that choosePictureFolder's folder (the user's own, or the one beside the program)
// makes; every other alphabet is a folder named after it in userAlphabetsFolder().
inline constexpr std::string_view kDefaultAlphabet = "Default";

// The folder of the named alphabets: glyphora/alphabets/ in the XDG data folder, or on Windows
// Glyphora\alphabets\ in %APPDATA%; empty when userPictureFolder() is.
std::string userAlphabetsFolder();

// Whether name can be an alphabet's: a folder name that cannot lead out of the alphabets
// folder (not empty, not "." or "..", no separator, no character canNameFile refuses) and not
// kDefaultAlphabet, which is the folder outside it.
bool isAlphabetName(std::string_view name);

struct Alphabet {
    std::string name;
    std::string folder; // ends in a separator
};

// kDefaultAlphabet with choosePictureFolder's folder of sources.user and sources.exeFolder,
// then every folder (or link to one) in alphabetsFolder whose name isAlphabetName, sorted by
// name in byte order. Nothing is cached: a folder made while the program runs is listed the
// next time.
std::vector<Alphabet> listAlphabets(const PictureFolderSources& sources,
                                    const std::string& alphabetsFolder);

// The folder of the alphabet called name among listAlphabets(sources, alphabetsFolder);
// nullopt when there is none.
std::optional<std::string> findAlphabet(std::string_view name, const PictureFolderSources& sources,
                                        const std::string& alphabetsFolder);

// The same with userPictureFolder(), exeFolder and userAlphabetsFolder().
std::vector<Alphabet> userAlphabets(const std::string& exeFolder);
std::optional<std::string> findUserAlphabet(std::string_view name, const std::string& exeFolder);

// How the programs' --help tells where the named alphabets live.
std::string_view alphabetsHelp();

// The alphabet of the rest of the run, in place of the command line's folder: the picture
// folder becomes its folder in userAlphabetsFolder(), or choosePictureFolder's without a
// command line for kDefaultAlphabet.
void useAlphabet(std::string name);
// The alphabet that useAlphabet gave last (kDefaultAlphabet at first); nullopt while the
// command line's --pictures folder is used instead.
std::optional<std::string> alphabetInUse();
// useAlphabet for --alphabet, which the stored settings do not override.
void useCommandLineAlphabet(std::string name);
// Whether the command line chose the pictures (--pictures or --alphabet), and no later
// useAlphabet has chosen others.
bool commandLineChosePictures();

// False for the characters that cannot stand in a Windows file name (back slash, slash, colon,
// asterisk, question mark, double quote, less-than, greater-than, vertical bar, NUL and the
// control characters 1 to 31): they never have a picture. This also keeps "/" out of paths.
bool canNameFile(char32_t c);

// The full path of the letter picture of c in folder (which ends in a separator): a regular file,
// not a folder, named c in UTF-8 followed by ".bmp", matched without regard to letter case.
// nullopt when there is none.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c);

// Sequence pictures: files in the subfolder "sequences" of a picture folder, each named by 2 to 8
// characters followed by ".bmp", serving that sequence of characters in one cell.
inline constexpr std::string_view kSequenceSubfolder =
    kPathSeparator == '/' ? "sequences/" : "sequences\\";
inline constexpr std::size_t kMinSequenceLength = 2;
inline constexpr std::size_t kMaxSequenceLength = 8;

// The sequence pictures of a picture folder as its subfolder holds them now. Names are matched as
// letter pictures are: without regard to letter case by simple case folding, the exact name
// first, then the first matching name in byte order. Names that cannot serve a sequence (too
// short or long, a character that cannot name a file, another extension) and folders are left
// out.
//
// Reading a folder costs a system call for every few entries, which a keystroke would feel with
// hundreds of sequences; so a listing is kept and used again while the subfolder's modification
// time shows that no entry was added, removed or renamed since. A listing made less than
// kRelistWithin after that time is not trusted, since a change within the file system's
// timestamp resolution (two seconds on FAT) leaves the time as it was; the subfolder is then
// read again at every render until it has been still for that long. A link is followed anew
// whenever its name matches, since what it points to can change without the subfolder.
class SequencePictures {
public:
    static constexpr std::chrono::seconds kRelistWithin{3};

    SequencePictures() = default;
    // folder ends in a separator; no subfolder, or one that cannot be read, lists nothing.
    static SequencePictures list(const std::string& folder);

    // The most characters that any listed sequence has; 0 when there is none.
    std::size_t longest() const { return listing_ ? listing_->longest : 0; }
    // The full path of the picture of exactly these characters, or nullopt.
    std::optional<std::string> find(std::u32string_view characters) const;

private:
    struct Name {
        std::string name;
        bool link = false;
        bool operator<(const Name& other) const { return name < other.name; }
    };
    struct Listing {
        std::filesystem::file_time_type modified;
        std::filesystem::file_time_type listedAt;
        // The case-folded characters of a name and the names carrying them, in byte order.
        std::unordered_map<std::u32string, std::vector<Name>> byName;
        std::size_t longest = 0;
    };
    static std::shared_ptr<Listing> read(const std::string& subfolder);

    std::string subfolder_;
    std::shared_ptr<const Listing> listing_;
};

} // namespace glyphora::graphics
