#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"
#include "save_checks.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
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

// A new file and a replaced one hold the new bytes whole, under any name the user can type.
TEST(FileSave, WritesTheWholeFileUnderItsName) {
    for (const std::string name : {"out.bmp", "é.bmp", "水 😀.bmp"}) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        const std::string path = dir.folder() + name;
        saveFileAtomically(path, kOld);
        EXPECT_EQ(readFileBytes(pathFromUtf8(path)), kOld);
        saveFileAtomically(path, kNew);
        EXPECT_EQ(readFileBytes(pathFromUtf8(path)), kNew);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{name});
    }
}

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

// Each way the file cannot be created or replaced names the chosen path, and loses nothing; the
// ways that only POSIX has are tested beside this file.
TEST(FileSave, RefusesWhatCannotBeCreatedOrReplaced) {
    ScratchDir dir;
    const fs::path readOnly = dir.write("readonly.bmp", kOld);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir.path() / "folder.bmp");
    dir.write("plainfile", std::string("x"));

    // Each with the reason the command line gives; a "folder" that is a file has none that both
    // systems share.
    const std::vector<std::pair<std::string, std::string>> refused = {
        // read-only, even for the superuser
        {utf8FromPath(readOnly), "permission denied"},
        {utf8FromPath(dir.path() / "folder.bmp"), "it is a folder"},
        {utf8FromPath(dir.path() / "plainfile" / "out.bmp"), ""},
        {utf8FromPath(dir.path() / "missing" / "out.bmp"), "its folder does not exist"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path);
        const auto save = [&] { saveFileAtomically(path, kNew); };
        EXPECT_EQ(messageOf<EFCreateError>(save), "Cannot create file " + path);
        if (!reason.empty()) {
            EXPECT_EQ(test::reasonOf<EFCreateError>(save, FileAccess::Create), reason);
        }
    }
    EXPECT_EQ(readFileBytes(readOnly), kOld);
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.bmp"));
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"folder.bmp", "plainfile", "readonly.bmp"}));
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
        const auto save = [&] { saveFileAtomically(path.string(), kNew, fillsUp); };
        EXPECT_EQ(messageOf<EWriteError>(save), "Stream write error");
        EXPECT_EQ(test::reasonOf<EWriteError>(save, FileAccess::Write), "the disk is full");
        EXPECT_EQ(readFileBytes(path), kOld);
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.bmp"});
    }
}

// A group's files change nothing until the commit, which replaces each whole and reports each
// failure at its own place, in the order of the saves; a stream is written at once.
TEST(FileSave, AGroupReplacesItsFilesAtTheCommitAndReportsEachInItsPlace) {
    ScratchDir dir;
    const fs::path a = dir.write("a.bmp", kOld);
    const fs::path b = dir.path() / "b.bmp";
    const fs::path c = dir.write("c.bmp", kOld);
    OutputGroup group;
    EXPECT_TRUE(group.save(a.string(), kNew));
    EXPECT_TRUE(group.save(b.string(), kNew));
    EXPECT_TRUE(group.save(c.string(), kNew));
    EXPECT_EQ(messageOf<EFCreateError>([&] { group.save(dir.folder() + "no/d.bmp", kNew); }),
              "Cannot create file " + dir.folder() + "no/d.bmp");
    EXPECT_EQ(readFileBytes(a), kOld);
    EXPECT_FALSE(fs::exists(b));
    // A folder put where b goes makes b's rename fail, after its file was written.
    fs::create_directory(b);
    dir.write("b.bmp/inside", kOld);

    const std::vector<std::exception_ptr> failures = group.commit();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_FALSE(failures[0]);
    EXPECT_FALSE(failures[2]);
    EXPECT_EQ(messageOf<EFCreateError>([&] { std::rethrow_exception(failures[1]); }),
              "Cannot create file " + b.string());
    EXPECT_EQ(readFileBytes(a), kNew);
    EXPECT_EQ(readFileBytes(c), kNew);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_TRUE(group.commit().empty());
}

// A group dropped without its commit, as when a batch stops on an error, changes no file and
// leaves nothing behind.
TEST(FileSave, AGroupDroppedUncommittedChangesNothing) {
    ScratchDir dir;
    const fs::path a = dir.write("a.bmp", kOld);
    {
        OutputGroup group;
        group.save(a.string(), kNew);
        group.save(dir.folder() + "b.bmp", kNew);
    }
    EXPECT_EQ(readFileBytes(a), kOld);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.bmp"});
}

} // namespace
} // namespace glyphora::graphics
