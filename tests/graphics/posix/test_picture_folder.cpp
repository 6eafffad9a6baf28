// The picture lookup where POSIX differs: names that differ only in case are different files,
// symbolic links count as what they point to, a file may bear a name that Windows refuses, the
// executable is found through /proc, and the user's folder by the XDG rules.
#include "graphics/picture_folder.h"
#include "graphics/picture_folder_cases.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace glyphora::graphics {

// Supplies the lookup rows and the user data folder that hold for POSIX, then checks the folder
// functions against the running system. Each row names what a folder holds, the character asked
// for and the file that must serve it, with a null pointer for no picture. The tests further down
// make their own files, or set XDG_DATA_HOME and HOME, before they call the lookup, because its
// answer depends on both the disk and the environment.
std::vector<LookupCase> platformLookupCases() {
    // The exact name, the character with ".bmp", wins; otherwise the candidates that differ in
    // case are taken in byte order. For U'A' with a.bmp, a.BMP and A.Bmp there is no A.bmp, so
    // A.Bmp wins, as 'A' (0x41) sorts before 'a' (0x61). Without it a.BMP wins, as 'B' (0x42)
    // sorts before 'b' (0x62).
    return {
        {"LowerFileServesUpper", {{F, "a.bmp"}}, U'A', "a.bmp"},
        {"UpperFileServesLower", {{F, "A.bmp"}}, U'a', "A.bmp"},
        {"UpperExtension", {{F, "A.BMP"}}, U'A', "A.BMP"},
        {"MixedCase", {{F, "q.bMp"}}, U'Q', "q.bMp"},
        {"DigitUpperExtension", {{F, "7.BMP"}}, U'7', "7.BMP"},
        {"ExactWinsOverLower", {{F, "a.bmp"}, {F, "A.bmp"}}, U'A', "A.bmp"},
        {"ExactWinsOverUpper", {{F, "A.bmp"}, {F, "a.bmp"}}, U'a', "a.bmp"},
        {"ExactWinsOverUpperExtension", {{F, "b.BMP"}, {F, "b.bmp"}}, U'b', "b.bmp"},
        {"OtherwiseFirstInByteOrder", {{F, "a.bmp"}, {F, "a.BMP"}, {F, "A.Bmp"}}, U'A', "A.Bmp"},
        {"OtherwiseFirstInByteOrder2", {{F, "a.bmp"}, {F, "a.BMP"}}, U'A', "a.BMP"},
        {"Latin1LowerServesUpper", {{F, "é.bmp"}}, U'É', "é.bmp"},
        {"Latin1UpperServesLower", {{F, "Ø.bmp"}}, U'ø', "Ø.bmp"},
        {"Latin1Thorn", {{F, "þ.BMP"}}, U'Þ', "þ.BMP"},
        {"YDiaeresisPairsAcrossBlocks", {{F, "ÿ.bmp"}}, U'\u0178', "ÿ.bmp"},
        {"YDiaeresisPairsBack", {{F, "Ÿ.bmp"}}, U'ÿ', "Ÿ.bmp"},
        {"LatinExtendedA", {{F, "ž.bmp"}}, U'Ž', "ž.bmp"},
        {"LatinExtendedAOddPairs", {{F, "Ł.bmp"}}, U'ł', "Ł.bmp"},
        {"DottedCapitalIIsLeftAlone", {{F, "i.bmp"}, {F, "I.bmp"}}, U'\u0130', nullptr},
        {"Greek", {{F, "ω.bmp"}}, U'Ω', "ω.bmp"},
        {"GreekTonos", {{F, "ώ.bmp"}}, U'Ώ', "ώ.bmp"},
        {"GreekFinalSigmaServesCapital", {{F, "ς.bmp"}}, U'Σ', "ς.bmp"},
        {"GreekSigmaServesFinalSigma", {{F, "σ.bmp"}}, U'ς', "σ.bmp"},
        {"Cyrillic", {{F, "д.bmp"}}, U'Д', "д.bmp"},
        {"CyrillicIo", {{F, "Ё.bmp"}}, U'ё', "Ё.bmp"},
        {"Armenian", {{F, "ա.bmp"}}, U'Ա', "ա.bmp"},
        {"CherokeeSmallServedByCapital", {{F, "Ꭰ.bmp"}}, U'ꭰ', "Ꭰ.bmp"},
        {"Fullwidth", {{F, "ａ.bmp"}}, U'Ａ', "ａ.bmp"},
        {"DeseretOutsideTheBasicPlane", {{F, "𐐨.bmp"}}, U'𐐀', "𐐨.bmp"},
        {"DzDigraphTitleCase", {{F, "ǆ.bmp"}}, U'ǅ', "ǆ.bmp"},
        {"KelvinSignServesK", {{F, "K.bmp"}}, U'\u212A', "K.bmp"},
        {"CapitalSharpSServedBySharpS", {{F, "ß.bmp"}}, U'ẞ', "ß.bmp"},
        {"FolderSkippedForFile", {{Kind::Folder, "A.bmp"}, {F, "a.bmp"}}, U'A', "a.bmp"},
        {"LinkToFileCounts", {{Kind::LinkToFile, "A.bmp"}}, U'A', "A.bmp"},
        {"LinkToFolderIsNoPicture", {{Kind::LinkToFolder, "A.bmp"}}, U'A', nullptr},
        {"DanglingLinkIsNoPicture", {{Kind::DanglingLink, "A.bmp"}}, U'A', nullptr},
        {"DanglingLinkSkippedForFile",
         {{Kind::DanglingLink, "a.bmp"}, {F, "A.BMP"}},
         U'a',
         "A.BMP"},
    };
}

UserDataFolder userDataFolder() {
    // XDG_DATA_HOME names the data folder itself, so ".local/share" is not part of the subfolder;
    // it appears only in paths built from a home folder.
    return {"XDG_DATA_HOME", "glyphora/img/"};
}

namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchDir;

// Linux lets a file bear every name that Windows refuses but "/" and NUL: it still serves no
// character.
TEST(PictureFolder, ANameWindowsRefusesServesNoCharacter) {
    for (const char32_t c : {U'\\', U':', U'*', U'?', U'"', U'<', U'>', U'|', U'\x01', U'\x1f'}) {
        SCOPED_TRACE(std::uint32_t(c));
        // A new folder for each character, so that a file made for an earlier one cannot affect
        // the answer.
        ScratchDir dir;
        // The cast to char is enough because every character in the list is ASCII and so a single
        // byte in UTF-8.
        dir.write(std::string(1, char(c)) + ".bmp", tinyPicture());
        EXPECT_FALSE(findLetterPicture(dir.folder(), c).has_value());
    }
}

TEST(PictureFolder, ExecutableFolderHoldsTheRunningProgram) {
    const std::string folder = executableFolder();
    // Stops the test here, since front() and back() are undefined on an empty string.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // Links resolved: the folder is its own canonical form.
    EXPECT_EQ(fs::canonical(folder).string() + "/", folder);
    // Compares the files themselves, not their paths: the folder joined with the name the program
    // was started by must reach the running executable.
    EXPECT_TRUE(fs::equivalent(folder + program_invocation_short_name, "/proc/self/exe"));
}

struct UserFolderCase {
    const char* label;
    // An absent value and an empty string are separate cases, the variable unset and the variable
    // set to nothing; both must fall back to HOME.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    const char* expected; // nullptr for the home folder of the password database
};

class UserFolder : public ::testing::TestWithParam<UserFolderCase> {};

TEST_P(UserFolder, FollowsTheXdgRules) {
    const UserFolderCase& t = GetParam();
    // Named objects last until the test ends; a temporary would be gone before userPictureFolder()
    // reads the environment.
    const ScopedEnv data("XDG_DATA_HOME", t.xdgDataHome);
    const ScopedEnv home("HOME", t.home);
    // A std::string must not be built from a null pointer, so null becomes an empty text until the
    // password database fills it in.
    std::string expected = t.expected ? t.expected : "";
    if (!t.expected) {
        const passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        // Copied at once, because getpwuid returns storage that a later call may overwrite.
        expected = std::string(entry->pw_dir) + "/.local/share/glyphora/img/";
    }
    EXPECT_EQ(userPictureFolder(), expected);
}

// A relative XDG_DATA_HOME counts as unset: "data" with home "/home/u" gives the folder under
// "/home/u/.local/share". With HOME unset too, the password database decides.
const UserFolderCase kUserFolderCases[] = {
    {"XdgSet", "/data", "/home/u", "/data/glyphora/img/"},
    {"XdgWithClosingSlash", "/data/", "/home/u", "/data/glyphora/img/"},
    {"XdgEmpty", "", "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"XdgUnset", std::nullopt, "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"XdgRelative", "data", "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"HomeUnset", std::nullopt, std::nullopt, nullptr},
};

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PictureFolder, UserFolder, ::testing::ValuesIn(kUserFolderCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PictureFolder, CommandLineFolderBecomesAbsoluteWithAClosingSlash) {
    const std::string cwd = fs::current_path().string();
    // Dots are resolved and exactly one closing slash is left: "/srv/./old/../pictures" loses "."
    // and "old/..", and "." alone gives the current folder, not one ending in "/./".
    const std::pair<const char*, std::string> cases[] = {
        {"/srv/pictures", "/srv/pictures/"},          {"/srv/pictures/", "/srv/pictures/"},
        {"/srv/./old/../pictures", "/srv/pictures/"}, {"pictures", cwd + "/pictures/"},
        {"./pictures/", cwd + "/pictures/"},          {".", cwd + "/"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(absoluteFolder(given), expected) << given;
}

} // namespace
} // namespace glyphora::graphics
