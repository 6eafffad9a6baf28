/*
 * Checks which of three folders supplies the pictures: the command line's, the user's own, or the
 * one beside the program. The table test builds a state of the user's path on disk and passes all
 * three candidates straight to choosePictureFolder, an empty string standing for one that is
 * absent. The last test goes through pictureFolderFor instead, which gets the first two from the
 * command-line setting and the environment. That setting outlasts a call, so the test has to clear
 * it again.
 */
#include "core/utf16.h"
#include "graphics/picture_folder.h"
#include "picture_folder_cases.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchDir;

// What stands at the user's picture folder's path.
enum class User { Missing, Folder, LinkToFolder, File, DanglingLink, NoHome };

// One row: whether a command-line folder is given, what stands at the user's path, and which
// candidate must win.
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
    // The parent is made in every case, so only the last part of the path, img, varies between
    // rows.
    fs::create_directories(dir.path() / "data/glyphora");
    // Set only by the two link cases. Where links cannot be made, the test is skipped before
    // anything is compared.
    std::error_code ec;
    switch (t.user) {
    case User::Folder:
        fs::create_directory(user);
        break;
    case User::LinkToFolder:
        fs::create_directory(dir.path() / "drawn");
        // The link is named without the trailing slash that user carries, because the link itself
        // is to be made, not something inside it. The directory form matters on systems such as
        // Windows that tell links to folders from links to files.
        fs::create_directory_symlink(dir.path() / "drawn", dir.path() / "data/glyphora/img", ec);
        break;
    case User::File:
        dir.write("data/glyphora/img", std::string("not a folder"));
        break;
    case User::DanglingLink:
        fs::create_symlink(dir.path() / "nowhere", dir.path() / "data/glyphora/img", ec);
        break;
    // Both leave the disk alike; they part below, where NoHome passes an empty user path and
    // Missing passes a path with nothing there.
    case User::Missing:
    case User::NoHome:
        break;
    }
    if (ec)
        GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
    // The command line's folder is taken as it is: whether it holds pictures is for the render
    // to report, as with any other folder.
    const std::string command = dir.folder() + "absent/";
    // This folder is never created either: as the last resort it is returned without having to
    // exist.
    const std::string exe = dir.folder() + "program/";

    const std::string chosen = choosePictureFolder(
        {t.commandLine ? command : "", t.user == User::NoHome ? "" : user, exe});

    // The words are wrapped in std::string because comparing two char pointers would compare
    // addresses, not text.
    const std::string expected = std::string(t.expected) == "command" ? command
                                 : std::string(t.expected) == "user"
                                     ? user
                                     : exe + std::string(kPictureSubfolder);
    EXPECT_EQ(chosen, expected);
}

// For example, UserPathIsAFile gives no command-line folder and puts a plain file at img, so the
// user's path is passed over and the result is program/ plus kPictureSubfolder.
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

// The whole choice as a render asks for it: the environment read at each call, the command
// line's folder kept from start-up until it is taken back.
TEST(PictureFolder, EachRenderAsksAfresh) {
    ScratchDir dir;
    const auto [variable, subfolder] = userDataFolder();
    const ScopedEnv data(variable, dir.folder() + "data");
    const std::string exe = dir.folder() + "program" + kPathSeparator;
    // Built from the system's own variable and subfolder; on Windows it ends in
    // data\Glyphora\img\.
    const std::string user = dir.folder() + "data" + kPathSeparator + subfolder;
    // The variable is already set but the folder is not there yet, so the program's folder is
    // chosen.
    EXPECT_EQ(pictureFolderFor(exe), exe + std::string(kPictureSubfolder));

    fs::create_directories(pathFromUtf8(user));
    EXPECT_EQ(pictureFolderFor(exe), user);

    // Wins although the user's folder now exists and "given" does not.
    setCommandLinePictureFolder(dir.folder() + "given" + kPathSeparator);
    EXPECT_EQ(pictureFolderFor(exe), dir.folder() + "given" + kPathSeparator);
    // An empty string takes the setting back; left in place, it would also decide the choice for
    // later tests in the same process.
    setCommandLinePictureFolder({});
    EXPECT_EQ(pictureFolderFor(exe), user);
}

} // namespace
} // namespace glyphora::graphics
