#include "graphics/file_save.h"

#include "core/errors.h"
#include "support/privileges.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;
using test::ScratchDir;

const std::vector<std::uint8_t> kOld(1000, 0x11);
const std::vector<std::uint8_t> kNew(5000, 0x22);

// Every name in the folder, so a test can see that no temporary file was left behind.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

template <typename E> std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.message();
    }
    return "<no error>";
}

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

TEST(FileSave, FollowsALinkAndKeepsIt) {
    ScratchDir dir;
    const fs::path target = dir.write("real.bmp", kOld);
    fs::create_symlink(target, dir.path() / "link.bmp");
    saveFileAtomically((dir.path() / "link.bmp").string(), kNew);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.bmp"));
    EXPECT_EQ(readFileBytes(target), kNew);
}

// Each way the file cannot be created or replaced names the chosen path, and loses nothing.
TEST(FileSave, RefusesWhatCannotBeCreatedOrReplaced) {
    ScratchDir dir;
    const fs::path readOnly = dir.write("readonly.bmp", kOld);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir.path() / "folder.bmp");
    dir.write("plainfile", std::string("x"));

    const std::vector<std::string> refused = {
        readOnly.string(),                               // read-only, even for the superuser
        (dir.path() / "folder.bmp").string(),            // a folder of that name
        (dir.path() / "plainfile" / "out.bmp").string(), // a "folder" that is a file
        (dir.path() / "missing" / "out.bmp").string(),   // a folder that does not exist
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(messageOf<EFCreateError>([&] { saveFileAtomically(path, kNew); }),
                  "Cannot create file " + path);
    }
    EXPECT_EQ(readFileBytes(readOnly), kOld);
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.bmp"));
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"folder.bmp", "plainfile", "readonly.bmp"}));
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
    EXPECT_EQ(messageOf<EFCreateError>([&] { saveFileAtomically(path, kNew); }),
              "Cannot create file " + path);
}

// The disk fills up after some bytes: the old file stays whole and no temporary file is left.
TEST(FileSave, AWriteThatStopsShortKeepsTheOldFile) {
    for (std::size_t budget : {std::size_t(0), std::size_t(1), std::size_t(4096)}) {
        SCOPED_TRACE(budget);
        ScratchDir dir;
        const fs::path path = dir.write("out.bmp", kOld);
        std::size_t left = budget;
        ReplaceSeam fillsUp;
        fillsUp.write = [&](int fd, const void* data, std::size_t count) -> std::ptrdiff_t {
            if (left == 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t n = ::write(fd, data, std::min(count, left));
            left -= std::size_t(n);
            return n;
        };
        EXPECT_EQ(messageOf<EWriteError>([&] { saveFileAtomically(path.string(), kNew, fillsUp); }),
                  "Stream write error");
        EXPECT_EQ(readFileBytes(path), kOld);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.bmp"});
    }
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
    EXPECT_EQ(messageOf<EWriteError>([&] { saveFileAtomically(path.string(), tooBig); }),
              "Stream write error");
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(entries(mountPoint), std::vector<std::string>{"out.bmp"});
}

} // namespace
} // namespace glyphora::graphics
