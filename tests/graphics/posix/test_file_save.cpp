// Saving where only POSIX has the thing named: permission bits, symbolic links, other users'
// rights, a small file system mounted for the test.
#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/posix/ending_signals.h"
#include "graphics/save_checks.h"
#include "support/privileges.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::entries;
using test::kNew;
using test::kOld;
using test::messageOf;
using test::readFileBytes;
using test::ScratchDir;

TEST(FileSave, CreatesANewFileWithTheUsualPermissions) {
    ScratchDir dir;
    const std::string path = (dir.path() / "out.bmp").string();
    const mode_t mask = ::umask(022);
    saveFileAtomically(path, kNew);
    ::umask(mask);
    EXPECT_EQ(readFileBytes(path), kNew);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.bmp"});
}

TEST(FileSave, ReplacesAnExistingFileWholeAndKeepsItsMode) {
    ScratchDir dir;
    const fs::path path = dir.write("out.bmp", kOld);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    saveFileAtomically(path.string(), kNew);
    EXPECT_EQ(readFileBytes(path), kNew);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

struct LinkCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links; // name in "links/", what it holds
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.label;
}

class FileSaveThroughALink : public ::testing::TestWithParam<LinkCase> {};

// The save follows "links/out.bmp" to "files/real.bmp": that file is replaced (or made) in its own
// folder with its own mode, every link stays a link, and neither folder keeps a temporary file.
TEST_P(FileSaveThroughALink, ReplacesTheLinkedFileInItsFolderAndKeepsTheLinks) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "files");
    fs::create_directories(dir.path() / "links");
    const fs::path target = dir.path() / "files" / "real.bmp";
    if (GetParam().targetExists) {
        dir.write("files/real.bmp", kOld);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const auto& [name, holds] : GetParam().links)
        fs::create_symlink(holds == "/" ? target : fs::path(holds), dir.path() / "links" / name);

    saveFileAtomically((dir.path() / "links" / "out.bmp").string(), kNew);
    EXPECT_EQ(readFileBytes(target), kNew);
    if (GetParam().targetExists) {
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    std::vector<std::string> links;
    for (const auto& [name, holds] : GetParam().links) {
        EXPECT_TRUE(fs::is_symlink(dir.path() / "links" / name)) << name;
        links.push_back(name);
    }
    std::sort(links.begin(), links.end());
    EXPECT_EQ(entries(dir.path() / "links"), links);
    EXPECT_EQ(entries(dir.path() / "files"), std::vector<std::string>{"real.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, FileSaveThroughALink,
    ::testing::Values(LinkCase{"Absolute", {{"out.bmp", "/"}}, true},
                      LinkCase{"Relative", {{"out.bmp", "../files/real.bmp"}}, true},
                      LinkCase{"Chain", {{"out.bmp", "middle.bmp"}, {"middle.bmp", "/"}}, true},
                      LinkCase{"Dangling", {{"out.bmp", "../files/real.bmp"}}, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The ways of being refused that only POSIX has: links that end at a read-only file or go round
// in a loop.
TEST(FileSave, RefusesLinksToWhatCannotBeReplaced) {
    ScratchDir dir;
    const fs::path readOnly = dir.write("readonly.bmp", kOld);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(readOnly, dir.path() / "tothereadonly.bmp");
    fs::create_symlink("loop2.bmp", dir.path() / "loop1.bmp");
    fs::create_symlink("loop1.bmp", dir.path() / "loop2.bmp");

    for (const auto& [name, reason] : {std::pair{"tothereadonly.bmp", "permission denied"},
                                       std::pair{"loop1.bmp", "its links go round in a loop"}}) {
        const std::string path = (dir.path() / name).string();
        SCOPED_TRACE(path);
        const auto save = [&] { saveFileAtomically(path, kNew); };
        EXPECT_EQ(messageOf<EFCreateError>(save), "Cannot create file " + path);
        EXPECT_EQ(test::reasonOf<EFCreateError>(save, FileAccess::Create), reason);
    }
    EXPECT_EQ(readFileBytes(readOnly), kOld);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"loop1.bmp", "loop2.bmp",
                                                             "readonly.bmp", "tothereadonly.bmp"}));
}

// A link in a folder that everyone writes to and that keeps others' files (as /tmp) is followed
// only when it is the saver's own or the folder owner's; another user's link there could aim the
// save at any of the saver's files.
TEST(FileSave, FollowsALinkInASharedFolderOnlyWhenItsOwnerIsTrusted) {
    struct Case {
        const char* label;
        uid_t linkOwner;
        bool followed;
    };
    constexpr uid_t kOtherUser = 65534;
    for (const Case& c :
         {Case{"own link", ::geteuid(), true}, Case{"another user's link", kOtherUser, false}}) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        const fs::path precious = dir.write("precious.txt", kOld);
        const fs::path shared = dir.path() / "shared";
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        const fs::path link = shared / "out.bmp";
        fs::create_symlink(precious, link);
        if (::lchown(link.c_str(), c.linkOwner, gid_t(-1)) != 0)
            GTEST_SKIP() << "cannot give a link to another user here";

        if (c.followed) {
            saveFileAtomically(link.string(), kNew);
            EXPECT_EQ(readFileBytes(precious), kNew);
        } else {
            EXPECT_EQ(messageOf<EUntrustedLink>([&] { saveFileAtomically(link.string(), kNew); }),
                      "Cannot create file " + link.string() +
                          ": it is a link that another user made in a shared folder");
            EXPECT_EQ(readFileBytes(precious), kOld);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST(FileSave, RefusesAFolderItCannotWriteTo) {
    ScratchDir dir;
    // Others may look into the scratch folder, but not write to the folder inside it.
    dir.letOthersIn();
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    const std::string path = (dir.path() / "locked" / "out.bmp").string();
    test::AsOrdinaryUser user;
    if (!user.ok())
        GTEST_SKIP() << "cannot take an ordinary user's rights";
    const auto save = [&] { saveFileAtomically(path, kNew); };
    EXPECT_EQ(messageOf<EFCreateError>(save), "Cannot create file " + path);
    EXPECT_EQ(test::reasonOf<EFCreateError>(save, FileAccess::Create), "permission denied");
}

// The same on a real file system that runs out of space.
TEST(FileSave, AFullDiskKeepsTheOldFile) {
    ScratchDir dir;
    const fs::path mountPoint = dir.path() / "small";
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};

    const fs::path path = mountPoint / "out.bmp";
    const std::vector<std::uint8_t> old(40 * 1024, 0x11);
    saveFileAtomically(path.string(), old);
    const std::vector<std::uint8_t> tooBig(100 * 1024, 0x22);
    const auto save = [&] { saveFileAtomically(path.string(), tooBig); };
    EXPECT_EQ(messageOf<EWriteError>(save), "Stream write error");
    EXPECT_EQ(test::reasonOf<EWriteError>(save, FileAccess::Write), "the disk is full");
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(entries(mountPoint), std::vector<std::string>{"out.bmp"});
}

// A batch's group of replacements ended at each of its steps in turn (each new file's creation,
// the flush, each rename, the folder's flush), by SIGKILL as a crash ends it and by SIGTERM as a
// user does: every target is then wholly old or wholly new, and a new target absent or whole.
// SIGTERM leaves no temporary file; SIGKILL may leave some, hidden beside their targets as
// ".<name>.xxxxxx" for the user to recognise.
TEST(FileSave, AGroupEndedAtAnyStepLeavesEachTargetOldOrNew) {
    const std::vector<std::string> existing = {"1.bmp", "2.bmp", "3.bmp"};
    const std::string added = "new.bmp";
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        bool finished = false;
        for (int step = 1; !finished; ++step) {
            SCOPED_TRACE("ended at step " + std::to_string(step));
            ASSERT_LT(step, 50) << "the group never finished";
            ScratchDir dir;
            for (const std::string& name : existing)
                dir.write(name, kOld);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                removeTemporaryFileOnEndingSignals();
                int steps = 0;
                ReplaceSeam seam;
                seam.step = [&] {
                    if (++steps == step)
                        ::raise(signal);
                };
                OutputGroup group(seam);
                for (const std::string& name : existing)
                    group.save(dir.folder() + name, kNew);
                group.save(dir.folder() + added, kNew);
                const auto failures = group.commit();
                ::_exit(std::any_of(failures.begin(), failures.end(),
                                    [](const std::exception_ptr& f) { return bool(f); }));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            finished = WIFEXITED(status);
            if (finished) {
                EXPECT_EQ(WEXITSTATUS(status), 0);
                for (const std::string& name : existing)
                    EXPECT_EQ(readFileBytes(dir.path() / name), kNew) << name;
                EXPECT_EQ(readFileBytes(dir.path() / added), kNew);
                EXPECT_EQ(entries(dir.path()),
                          (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp", "new.bmp"}));
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            for (const std::string& name : existing) {
                const auto content = readFileBytes(dir.path() / name);
                EXPECT_TRUE(content == kOld || content == kNew) << name;
            }
            if (fs::exists(dir.path() / added)) {
                EXPECT_EQ(readFileBytes(dir.path() / added), kNew);
            }
            for (const std::string& name : entries(dir.path())) {
                if (name == added ||
                    std::find(existing.begin(), existing.end(), name) != existing.end())
                    continue;
                EXPECT_EQ(signal, SIGKILL) << name << " left behind";
                const bool hiddenBesideItsTarget =
                    std::any_of(existing.begin(), existing.end(),
                                [&](const std::string& target) {
                                    return name.starts_with("." + target + ".");
                                }) ||
                    name.starts_with("." + added + ".");
                EXPECT_TRUE(hiddenBesideItsTarget) << name;
            }
        }
    }
}

} // namespace
} // namespace glyphora::graphics
