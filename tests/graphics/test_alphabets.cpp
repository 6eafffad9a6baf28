// Named alphabets: which folders are listed, in what order, and which names can never lead out
// of the alphabets folder.
#include "graphics/picture_folder.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

TEST(AlphabetName, OnlyAPlainFolderNameOtherThanDefault) {
    for (const char* name : {"Runes", "cipher 2", "Ж", "a.b", "-x", "&Co"})
        EXPECT_TRUE(isAlphabetName(name)) << name;
    for (const char* name : {"", ".", "..", "Default", "a/b", "a\\b", "../img", "c:", "a*", "\x80"})
        EXPECT_FALSE(isAlphabetName(name)) << name;
}

// Default first, with the folder the pictures come from without a command line; then the
// folders of the alphabets folder by name, skipping files, names that cannot be alphabets and
// links that lead nowhere.
TEST(Alphabets, DefaultThenTheFoldersByName) {
    ScratchDir dir;
    const std::string alphabets = dir.folder() + "alphabets" + kPathSeparator;
    for (const char* name : {"runes", "Cipher", "b", "Default"})
        fs::create_directories(dir.path() / "alphabets" / name);
    dir.write("alphabets/notes.txt", std::string("not an alphabet"));
    std::error_code ec;
    fs::create_directory_symlink(dir.path() / "nowhere", dir.path() / "alphabets" / "gone", ec);
    const PictureFolderSources sources{"", "", dir.folder() + "exe" + kPathSeparator};
    const std::string exeImg = sources.exeFolder + std::string(kPictureSubfolder);

    std::vector<std::string> listed;
    for (const Alphabet& a : listAlphabets(sources, alphabets))
        listed.push_back(a.name + " " + a.folder);
    const std::vector<std::string> expected = {
        "Default " + exeImg, "Cipher " + alphabets + "Cipher" + kPathSeparator,
        "b " + alphabets + "b" + kPathSeparator, "runes " + alphabets + "runes" + kPathSeparator};
    EXPECT_EQ(listed, expected);

    EXPECT_EQ(findAlphabet("Default", sources, alphabets), exeImg);
    EXPECT_EQ(findAlphabet("b", sources, alphabets), alphabets + "b" + kPathSeparator);
    for (const char* missing : {"notes.txt", "gone", "none", "..", ""})
        EXPECT_EQ(findAlphabet(missing, sources, alphabets), std::nullopt) << missing;
    // Without an alphabets folder there is the default alone.
    EXPECT_EQ(listAlphabets(sources, "").size(), 1u);
    EXPECT_EQ(listAlphabets(sources, dir.folder() + "none" + kPathSeparator).size(), 1u);
}

} // namespace
} // namespace glyphora::graphics
