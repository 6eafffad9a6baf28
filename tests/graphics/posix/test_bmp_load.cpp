// Loading a picture file where only POSIX has the thing named: pipes, device files, permission
// bits and symbolic links.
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

namespace glyphora::graphics {
namespace {

using test::BmpForm;
using test::makePicture;
using test::refusal;
using test::ScratchDir;
using test::writeBmp;

const Bitmap kPicture = makePicture(
    3, 2, [](int x, int y) { return rgb(std::uint8_t(x * 80), std::uint8_t(y * 120), 7); });

// A named pipe is refused without waiting for a writer, and a device the same way.
TEST(LoadBmpFile, PipesAndDevicesCannotBeOpened) {
    ScratchDir dir;
    const std::string pipe = dir.folder() + "D.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null")}) {
        EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
        EXPECT_EQ(refusal([&] { loadBmpFileStretched(path, 55, 55); }), "Cannot open file " + path);
    }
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
