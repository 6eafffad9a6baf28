// Loading a picture file: the file read afresh on every call, then the decoder; a path that
// names no readable file fails as a file that cannot be opened, with the path in the message.
#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// The bytes that a reader in text mode would turn or stop at (CR LF, and 0x1A, the end of a text
// file on Windows) are read as they are, and so is a file named outside ASCII.
TEST(LoadBmpFile, ReadsEveryByteAsItIs) {
    const Bitmap textBytes = makePicture(5, 3, [](int x, int y) {
        return (x + y) % 2 ? rgb(0x0D, 0x0A, 0x1A) : rgb(0x1A, 0x0D, 0x0A);
    });
    const std::vector<std::uint8_t> bytes = writeBmp(textBytes, BmpForm(24));
    ScratchDir dir;
    for (const std::string name : {"R.bmp", "é.bmp", "水.bmp", "😀.bmp"}) {
        SCOPED_TRACE(name);
        dir.write(name, bytes);
        EXPECT_EQ(loadBmpFile(dir.folder() + name).pixels, textBytes.pixels);
        EXPECT_EQ(loadBmpFileStretched(dir.folder() + name, 5, 3).pixels, textBytes.pixels);
    }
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

// What is not a regular file fails the way a file that cannot be opened does; the kinds that
// only one system has are tested beside this file.
TEST(LoadBmpFile, PathsThatHoldNoFileCannotBeOpened) {
    ScratchDir dir;
    const std::string missing = dir.folder() + "B.bmp";
    const std::string folder = dir.folder() + "C.bmp";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {missing, folder}) {
        EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
        EXPECT_EQ(refusal([&] { loadBmpFileStretched(path, 55, 55); }), "Cannot open file " + path);
    }
    EXPECT_THROW(loadBmpFile(missing), EFOpenError);
}

} // namespace
} // namespace glyphora::graphics
