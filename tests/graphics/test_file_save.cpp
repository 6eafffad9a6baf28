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

// Just before the rename the new content is complete beside the target and the target is still
// the old file, so a crash there or anywhere before loses nothing.
TEST(FileSave, UntilTheRenameTheOldFileStaysWhole) {
    ScratchDir dir;
    const fs::path path = dir.write("out.bmp", kOld);
    std::vector<std::vector<std::uint8_t>> seen;
    ReplaceSeam seam;
    seam.beforeRename = [&] {
        for (const std::string& name : entries(dir.path()))
            seen.push_back(readFileBytes(dir.path() / name));
    };
    saveFileAtomically(path.string(), kNew, seam);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::vector<std::uint8_t>>{kOld, kNew}));
    EXPECT_EQ(readFileBytes(path), kNew);
}

// Each way the file cannot be created or replaced names the chosen path, and loses nothing.
TEST(FileSave, RefusesWhatCannotBeCreatedOrReplaced) {
    ScratchDir dir;
    const fs::path readOnly = dir.write("readonly.bmp", kOld);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir.path() / "folder.bmp");
    dir.write("plainfile", std::string("x"));

    fs::create_symlink(readOnly, dir.path() / "tothereadonly.bmp");
    fs::create_symlink("loop2.bmp", dir.path() / "loop1.bmp");
    fs::create_symlink("loop1.bmp", dir.path() / "loop2.bmp");

    const std::vector<std::string> refused = {
        readOnly.string(),                               // read-only, even for the superuser
        (dir.path() / "tothereadonly.bmp").string(),     // a link to a read-only file
        (dir.path() / "loop1.bmp").string(),             // a loop of links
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
              (std::vector<std::string>{"folder.bmp", "loop1.bmp", "loop2.bmp", "plainfile",
                                        "readonly.bmp", "tothereadonly.bmp"}));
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
