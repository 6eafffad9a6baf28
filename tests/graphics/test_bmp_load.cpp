// Loading a picture file: the file read afresh on every call, then the decoder; a path that
// names no readable file fails as a file that cannot be opened, with the path in the message.
#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"
#include "support/privileges.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

using test::BmpForm;
using test::makePicture;
using test::refusal;
using test::ScratchDir;
using test::writeBmp;

const Bitmap kPicture = makePicture(13, 7, [](int x, int y) {
    return rgb(std::uint8_t(x * 19), std::uint8_t(y * 36), std::uint8_t(x ^ y));
});

TEST(LoadBmpFile, ReadsTheWholeFile) {
    ScratchDir dir;
    for (const BmpForm& form : {BmpForm(24), BmpForm(32).header(124), BmpForm(8).header(12)}) {
        const std::vector<std::uint8_t> bytes = writeBmp(kPicture, form);
        const std::string path = dir.write("A.bmp", bytes).string();
        const Bitmap loaded = loadBmpFile(path);
        const Bitmap decoded = decodeBmp(bytes);
        EXPECT_EQ(loaded.width, 13);
        EXPECT_EQ(loaded.height, 7);
        EXPECT_EQ(loaded.pixels, kPicture.pixels);
        EXPECT_EQ(loaded.transparentColor, decoded.transparentColor);
        const Bitmap cell = loadBmpFileStretched(path, 55, 55);
        EXPECT_EQ(cell.pixels, decodeBmpStretched(bytes, 55, 55).pixels);
        EXPECT_EQ(cell.transparentColor, decoded.transparentColor);
    }
}

// Nothing is kept between calls: the file rewritten in place (same size, then another form),
// cut short or emptied shows so at the very next load, whole or stretched.
TEST(LoadBmpFile, EveryCallReadsTheFileAfresh) {
    const Bitmap other = makePicture(
        13, 7, [](int x, int y) { return rgb(200, std::uint8_t(x * 11), std::uint8_t(y * 29)); });
    const Bitmap larger =
        makePicture(40, 30, [](int x, int y) { return rgb(std::uint8_t(x), std::uint8_t(y), 99); });
    std::vector<std::uint8_t> cut = writeBmp(kPicture, BmpForm(24));
    cut.resize(cut.size() - 10);
    ScratchDir dir;
    const std::string path = dir.write("A.bmp", writeBmp(kPicture, BmpForm(24))).string();
    EXPECT_EQ(loadBmpFile(path).pixels, kPicture.pixels);
    EXPECT_EQ(loadBmpFileStretched(path, 13, 7).pixels, kPicture.pixels);
    dir.write("A.bmp", writeBmp(other, BmpForm(24)));
    EXPECT_EQ(loadBmpFile(path).pixels, other.pixels);
    EXPECT_EQ(loadBmpFileStretched(path, 13, 7).pixels, other.pixels);
    dir.write("A.bmp", writeBmp(larger, BmpForm(32).topDownRows()));
    EXPECT_EQ(loadBmpFile(path).pixels, larger.pixels);
    EXPECT_EQ(loadBmpFileStretched(path, 40, 30).pixels, larger.pixels);
    dir.write("A.bmp", cut);
    EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Stream read error");
    EXPECT_EQ(refusal([&] { loadBmpFileStretched(path, 13, 7); }), "Stream read error");
    dir.write("A.bmp", std::vector<std::uint8_t>{});
    EXPECT_TRUE(loadBmpFile(path).empty());
    EXPECT_TRUE(loadBmpFileStretched(path, 13, 7).empty());
}

TEST(LoadBmpFile, EmptyFileIsTheEmptyPicture) {
    ScratchDir dir;
    const std::string path = dir.write("blank.bmp", std::vector<std::uint8_t>{}).string();
    EXPECT_TRUE(loadBmpFile(path).empty());
    EXPECT_TRUE(loadBmpFileStretched(path, 55, 55).empty());
}

TEST(LoadBmpFile, BrokenFilesGiveTheDecodersMessage) {
    ScratchDir dir;
    std::vector<std::uint8_t> cut = writeBmp(kPicture, BmpForm(24));
    cut.resize(cut.size() / 2);
    const std::string shortPath = dir.write("S.bmp", cut).string();
    const std::string textPath = dir.write("T.bmp", std::string("not a picture at all\n")).string();
    EXPECT_EQ(refusal([&] { loadBmpFile(shortPath); }), "Stream read error");
    EXPECT_EQ(refusal([&] { loadBmpFileStretched(shortPath, 55, 55); }), "Stream read error");
    EXPECT_EQ(refusal([&] { loadBmpFile(textPath); }), "Bitmap image is not valid");
}

// What is not a readable regular file fails the way a file that cannot be opened does: missing,
// a folder, a named pipe (without waiting for a writer), a device.
TEST(LoadBmpFile, PathsThatHoldNoFileCannotBeOpened) {
    ScratchDir dir;
    const std::string missing = dir.folder() + "B.bmp";
    const std::string folder = dir.folder() + "C.bmp";
    const std::string pipe = dir.folder() + "D.bmp";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {missing, folder, pipe, std::string("/dev/null")}) {
        EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
        EXPECT_EQ(refusal([&] { loadBmpFileStretched(path, 55, 55); }), "Cannot open file " + path);
    }
    EXPECT_THROW(loadBmpFile(missing), EFOpenError);
}

TEST(LoadBmpFile, UnreadableFileCannotBeOpened) {
    ScratchDir dir;
    dir.letOthersIn();
    const std::string path = dir.write("E.bmp", writeBmp(kPicture, BmpForm(24))).string();
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    test::AsOrdinaryUser user;
    if (!user.ok())
        GTEST_SKIP() << "cannot take an ordinary user's rights";
    EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
}

TEST(LoadBmpFile, FollowsALinkToAPicture) {
    ScratchDir dir;
    const auto target = dir.write("real.bmp", writeBmp(kPicture, BmpForm(24)));
    const auto link = dir.path() / "F.bmp";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(loadBmpFile(link.string()).pixels, kPicture.pixels);
}

} // namespace
} // namespace glyphora::graphics
