// The default picture set as the build leaves it in build/img: the pictures that a new user
// sees first.
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "graphics/picture_folder.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;

const std::string kImgFolder = std::string(GLYPHORA_IMG_DIR) + "/";
constexpr Pixel kMagenta = rgb(255, 0, 255);

std::u32string shippedCharacters() {
    std::u32string chars = U".,!'-&";
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        chars += c;
    for (char32_t c = U'0'; c <= U'9'; ++c)
        chars += c;
    return chars;
}

std::string nameOf(char32_t c) {
    return std::string(1, char(c)) + ".bmp";
}

std::vector<std::string> shippedNames() {
    std::vector<std::string> names{std::string(kBlankPictureName)};
    for (const char32_t c : shippedCharacters())
        names.push_back(nameOf(c));
    return names;
}

class GlyphFile : public ::testing::TestWithParam<std::string> {};

TEST_P(GlyphFile, IsA55By55PictureOf24BitsOnMagenta) {
    const fs::path path = kImgFolder + GetParam();
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const auto bytes = test::readFileBytes(path);
    // Written plainly, as any BMP reader expects: info header of 40 bytes, no compression.
    ASSERT_EQ(bytes.size(), bmpFileSize(55, 55, 24));
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[14], 40);

    const Bitmap picture = decodeBmp(bytes);
    EXPECT_EQ(picture.width, 55);
    EXPECT_EQ(picture.height, 55);
    EXPECT_EQ(picture.bitsPerPixel, 24);
    // The bottom-left pixel makes magenta transparent, and the letter keeps clear of every
    // edge, so nothing of it is cut off and neighbouring cells never touch.
    EXPECT_EQ(picture.transparentColor & kRgbMask, kMagenta & kRgbMask);
    for (int i = 0; i < 55; ++i) {
        EXPECT_TRUE(picture.isTransparent(picture.at(i, 0))) << "top, x " << i;
        EXPECT_TRUE(picture.isTransparent(picture.at(i, 54))) << "bottom, x " << i;
        EXPECT_TRUE(picture.isTransparent(picture.at(0, i))) << "left, y " << i;
        EXPECT_TRUE(picture.isTransparent(picture.at(54, i))) << "right, y " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(GlyphSet, GlyphFile, ::testing::ValuesIn(shippedNames()),
                         [](const auto& info) {
                             std::string label;
                             for (const char ch : info.param)
                                 label += std::isalnum(static_cast<unsigned char>(ch))
                                              ? std::string(1, ch)
                                              : "x" + std::to_string(int(ch));
                             return label;
                         });

int inkPixels(const Bitmap& picture) {
    int ink = 0;
    for (const Pixel p : picture.pixels)
        ink += !picture.isTransparent(p);
    return ink;
}

TEST(GlyphSet, BlankIsAllBackground) {
    const Bitmap blank = loadBmpFile(kImgFolder + std::string(kBlankPictureName));
    EXPECT_EQ(inkPixels(blank), 0);
}

// Every character of the set has a picture with ink, found by the lookup the window uses, and
// no two pictures are alike.
TEST(GlyphSet, EveryCharacterHasItsOwnPicture) {
    std::map<std::vector<Pixel>, char32_t> seen;
    for (const char32_t c : shippedCharacters()) {
        ASSERT_TRUE(canNameFile(c));
        const auto path = findLetterPicture(kImgFolder, c);
        ASSERT_EQ(path, kImgFolder + nameOf(c));
        const Bitmap picture = loadBmpFile(*path);
        EXPECT_GT(inkPixels(picture), 40) << nameOf(c);
        const auto [at, fresh] = seen.emplace(picture.pixels, c);
        EXPECT_TRUE(fresh) << nameOf(c) << " looks like " << nameOf(at->second);
    }
}

// Lower-case letters are served by the capitals' pictures: the very file, under the name that
// the system's lookup gives it (its own on Linux, the one asked for on Windows).
TEST(GlyphSet, LowerCaseLettersFindTheCapitals) {
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        const auto path = findLetterPicture(kImgFolder, c);
        ASSERT_TRUE(path.has_value()) << char(c);
        EXPECT_TRUE(fs::equivalent(*path, kImgFolder + nameOf(c - 0x20))) << *path;
    }
}

// Pairs that a reader could take for each other differ in many pixels, not in a speck.
TEST(GlyphSet, LookAlikesDifferClearly) {
    const std::pair<char, char> pairs[] = {{'O', '0'}, {'I', '1'}, {'S', '5'}, {'B', '8'},
                                           {'Z', '2'}, {'G', '6'}, {'D', 'O'}, {'O', 'Q'},
                                           {'.', ','}, {'\'', '!'}};
    for (const auto& [a, b] : pairs) {
        const Bitmap pa = loadBmpFile(kImgFolder + nameOf(char32_t(a)));
        const Bitmap pb = loadBmpFile(kImgFolder + nameOf(char32_t(b)));
        int differ = 0;
        for (std::size_t i = 0; i < pa.pixels.size(); ++i)
            differ += pa.isTransparent(pa.pixels[i]) != pb.isTransparent(pb.pixels[i]);
        EXPECT_GT(differ, 100) << a << " and " << b;
    }
}

} // namespace
} // namespace glyphora::graphics
