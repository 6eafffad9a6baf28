#include "graphics/picture_folder.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchDir;

// What stands at the user's picture folder's path.
enum class User { Missing, Folder, LinkToFolder, File, DanglingLink, NoHome };

struct ChoiceCase {
    const char* label;
    bool commandLine;
    User user;
    const char* expected; // "command", "user" or "exe"
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, TakesTheFirstFolderThatApplies) {
    const ChoiceCase& t = GetParam();
    ScratchDir dir;
    const std::string user = dir.folder() + "data/glyphora/img/";
    fs::create_directories(dir.path() / "data/glyphora");
    switch (t.user) {
    case User::Folder:
        fs::create_directory(user);
        break;
    case User::LinkToFolder:
        fs::create_directory(dir.path() / "drawn");
        fs::create_directory_symlink(dir.path() / "drawn", dir.path() / "data/glyphora/img");
        break;
    case User::File:
        dir.write("data/glyphora/img", std::string("not a folder"));
        break;
    case User::DanglingLink:
        fs::create_symlink(dir.path() / "nowhere", dir.path() / "data/glyphora/img");
        break;
    case User::Missing:
    case User::NoHome:
        break;
    }
    // The command line's folder is taken as it is: whether it holds pictures is for the render
    // to report, as with any other folder.
    const std::string command = dir.folder() + "absent/";
    const std::string exe = dir.folder() + "program/";

    const std::string chosen = choosePictureFolder(
        {t.commandLine ? command : "", t.user == User::NoHome ? "" : user, exe});

    const std::string expected = std::string(t.expected) == "command" ? command
                                 : std::string(t.expected) == "user"  ? user
                                                                      : exe + "img/";
    EXPECT_EQ(chosen, expected);
}

const ChoiceCase kChoiceCases[] = {
    {"CommandLineOverUserFolder", true, User::Folder, "command"},
    {"CommandLineOverExecutable", true, User::Missing, "command"},
    {"UserFolderOverExecutable", false, User::Folder, "user"},
    {"UserLinkToFolder", false, User::LinkToFolder, "user"},
    {"NoUserFolder", false, User::Missing, "exe"},
    {"UserPathIsAFile", false, User::File, "exe"},
    {"UserPathIsADanglingLink", false, User::DanglingLink, "exe"},
    {"NoHome", false, User::NoHome, "exe"},
};

INSTANTIATE_TEST_SUITE_P(PictureFolder, Choice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct UserFolderCase {
    const char* label;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    const char* expected; // nullptr for the home folder of the password database
};

class UserFolder : public ::testing::TestWithParam<UserFolderCase> {};

TEST_P(UserFolder, FollowsTheXdgRules) {
    const UserFolderCase& t = GetParam();
    const ScopedEnv data("XDG_DATA_HOME", t.xdgDataHome);
    const ScopedEnv home("HOME", t.home);
    std::string expected = t.expected ? t.expected : "";
    if (!t.expected) {
        const passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        expected = std::string(entry->pw_dir) + "/.local/share/glyphora/img/";
    }
    EXPECT_EQ(userPictureFolder(), expected);
}

const UserFolderCase kUserFolderCases[] = {
    {"XdgSet", "/data", "/home/u", "/data/glyphora/img/"},
    {"XdgWithClosingSlash", "/data/", "/home/u", "/data/glyphora/img/"},
    {"XdgEmpty", "", "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"XdgUnset", std::nullopt, "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"XdgRelative", "data", "/home/u", "/home/u/.local/share/glyphora/img/"},
    {"HomeUnset", std::nullopt, std::nullopt, nullptr},
};

INSTANTIATE_TEST_SUITE_P(PictureFolder, UserFolder, ::testing::ValuesIn(kUserFolderCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PictureFolder, CommandLineFolderBecomesAbsoluteWithAClosingSlash) {
    const std::string cwd = fs::current_path().string();
    const std::pair<const char*, std::string> cases[] = {
        {"/srv/pictures", "/srv/pictures/"},          {"/srv/pictures/", "/srv/pictures/"},
        {"/srv/./old/../pictures", "/srv/pictures/"}, {"pictures", cwd + "/pictures/"},
        {"./pictures/", cwd + "/pictures/"},          {".", cwd + "/"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(absoluteFolder(given), expected) << given;
}

// The whole choice as a render asks for it: the environment read at each call, the command
// line's folder kept from start-up until it is taken back.
TEST(PictureFolder, EachRenderAsksAfresh) {
    ScratchDir dir;
    const ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
    const std::string exe = dir.folder() + "program/";
    EXPECT_EQ(pictureFolderFor(exe), exe + "img/");

    fs::create_directories(dir.path() / "data/glyphora/img");
    EXPECT_EQ(pictureFolderFor(exe), dir.folder() + "data/glyphora/img/");

    setCommandLinePictureFolder(dir.folder() + "given/");
    EXPECT_EQ(pictureFolderFor(exe), dir.folder() + "given/");
    setCommandLinePictureFolder({});
    EXPECT_EQ(pictureFolderFor(exe), dir.folder() + "data/glyphora/img/");
}

} // namespace
} // namespace glyphora::graphics
