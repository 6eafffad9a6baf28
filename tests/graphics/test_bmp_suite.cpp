// The shared BMP corpus: every file of g/ decodes, also stretched and loaded by rows, every file
// of b/ is refused with one of the reader's messages, and files that depict the same image in
// different forms decode alike.
// Skipped when the corpus is not beside the clone.
#include "graphics/bmp_reader.h"
#include "graphics/scale.h"
#include "support/bmp_checks.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace glyphora::graphics {
namespace {

using test::channelDistance;
using test::expectSameOutcome;
using test::kInvalid;
using test::kNoMemory;
using test::kReadError;
using test::refusal;

namespace fs = std::filesystem;

const fs::path kSuite = GLYPHORA_BMPSUITE;

// files() and good() both start from kSuite, so they are for test bodies, which run after SetUp
// has found the folders.
class BmpSuite : public ::testing::Test {
protected:
    // GTEST_SKIP here also keeps the test body from running. Both folders must exist, since
    // directory_iterator throws on one that does not.
    void SetUp() override {
        if (!fs::is_directory(kSuite / "g") || !fs::is_directory(kSuite / "b"))
            GTEST_SKIP() << "no BMP corpus at " << kSuite;
    }

    static std::vector<fs::path> files(const char* folder) {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(kSuite / folder))
            if (entry.path().extension() == ".bmp")
                out.push_back(entry.path());
        // Directory order is unspecified; sorting makes the files run, and fail, in the same order
        // everywhere.
        std::sort(out.begin(), out.end());
        return out;
    }

    static Bitmap good(const char* name) { return loadBmpFile((kSuite / "g" / name).string()); }
};

TEST_F(BmpSuite, EveryGoodFileDecodes) {
    const auto paths = files("g");
    // Without this an empty folder would pass, since the loop below would check nothing.
    ASSERT_FALSE(paths.empty());
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = test::readFileBytes(path);
        Bitmap b;
        // An ASSERT, because everything below needs a decoded b; it ends the whole test, so later
        // files are not tried once one throws.
        ASSERT_NO_THROW(b = decodeBmp(bytes));
        EXPECT_GT(b.width, 0);
        EXPECT_GT(b.height, 0);
        ASSERT_EQ(b.pixels.size(), std::size_t(b.width) * std::size_t(b.height));
        EXPECT_TRUE(std::all_of(b.pixels.begin(), b.pixels.end(),
                                [](Pixel p) { return (p & kOpaque) == kOpaque; }));
        // One-bit files give white whatever their corner holds; deeper ones take the bottom-left
        // pixel, which is in the last row because row 0 is the top.
        EXPECT_EQ(b.transparentColor, b.bitsPerPixel == 1 ? 0xFFFFFFFFu : b.at(0, b.height - 1));

        // The targets range from a single pixel, which drops nearly all rows and columns, to the
        // picture's own size, where none need be dropped or repeated.
        for (const auto& [w, h] : {std::pair{55, 55}, std::pair{611, 13}, std::pair{1, 1},
                                   std::pair{440, 440}, std::pair{b.width, b.height}}) {
            const Bitmap expected = stretch(b, w, h);
            const Bitmap stretched = decodeBmpStretched(bytes, w, h);
            EXPECT_EQ(stretched.width, w);
            EXPECT_EQ(stretched.height, h);
            EXPECT_EQ(stretched.pixels, expected.pixels) << w << "x" << h;
            EXPECT_EQ(stretched.transparentColor, b.transparentColor);
            // The stretched picture is already checked against the whole decode, so it serves as
            // the outcome that loading by rows must match.
            expectSameOutcome([&] { return loadBmpFileStretched(path.string(), w, h); },
                              [&] { return stretched; });
        }
    }
}

TEST_F(BmpSuite, EveryBadFileIsRefusedWithAMessage) {
    const auto paths = files("b");
    ASSERT_FALSE(paths.empty());
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = test::readFileBytes(path);
        const std::string message = refusal([&] { decodeBmp(bytes); });
        // Any of the three messages will do here, as the corpus may hold files not known by name;
        // BadFilesGetTheMessageOfTheirFault ties known names to exact messages.
        EXPECT_TRUE(message == kInvalid || message == kReadError || message == kNoMemory)
            << message;
        // Each other way in must fail with the very message decodeBmp gave, so a file is refused
        // alike from memory or disk, whole or stretched.
        EXPECT_EQ(refusal([&] { decodeBmpStretched(bytes, 55, 55); }), message);
        EXPECT_EQ(refusal([&] { loadBmpFile(path.string()); }), message);
        EXPECT_EQ(refusal([&] { loadBmpFileStretched(path.string(), 55, 55); }), message);
    }
}

TEST_F(BmpSuite, BadFilesGetTheMessageOfTheirFault) {
    const std::map<std::string, const std::string*> expected = {
        {"badbitcount.bmp", &kInvalid},    {"badbitssize.bmp", &kReadError},
        {"baddens1.bmp", &kInvalid},       {"baddens2.bmp", &kInvalid},
        {"badfilesize.bmp", &kReadError},  {"badheadersize.bmp", &kInvalid},
        {"badpalettesize.bmp", &kInvalid}, {"badplanes.bmp", &kInvalid},
        {"badrle.bmp", &kInvalid},         {"badrle4.bmp", &kInvalid},
        {"badrle4bis.bmp", &kInvalid},     {"badrle4ter.bmp", &kInvalid},
        {"badrlebis.bmp", &kInvalid},      {"badrleter.bmp", &kInvalid},
        {"badwidth.bmp", &kInvalid},       {"pal8badindex.bmp", &kInvalid},
        {"reallybig.bmp", &kNoMemory},     {"rgb16-880.bmp", &kInvalid},
        {"rletopdown.bmp", &kInvalid},     {"shortfile.bmp", &kReadError},
    };
    for (const auto& [name, message] : expected) {
        const fs::path path = kSuite / "b" / name;
        // A listed file that this corpus lacks is passed over, and so would be a misspelt name.
        if (!fs::exists(path))
            continue;
        EXPECT_EQ(refusal([&] { loadBmpFile(path.string()); }), *message) << name;
    }
}

// Files of the corpus that show one image in different forms: the paletted image, and the
// truecolour one (a smooth version of it). The 16-bit files keep 5 or 6 bits a channel, so they
// agree to within that quantisation.
struct SameImage {
    const char* file;
    const char* reference;
    // Largest difference between two channel values that still counts as alike; 0 asks for
    // identical pixels.
    int tolerance;
};

TEST_F(BmpSuite, FormsOfOneImageDecodeAlike) {
    // The tolerance of 5 allows for 5-bit channels: 32 levels spread over 0 to 255 lie about 8.2
    // apart (255 / 31), so rounding to the nearest is off by about 4.1 at most.
    const SameImage cases[] = {
        {"pal8-0.bmp", "pal8.bmp", 0},      {"pal8os2.bmp", "pal8.bmp", 0},
        {"pal8v4.bmp", "pal8.bmp", 0},      {"pal8v5.bmp", "pal8.bmp", 0},
        {"pal8topdown.bmp", "pal8.bmp", 0}, {"pal8rle.bmp", "pal8.bmp", 0},
        {"rgb24pal.bmp", "rgb24.bmp", 0},   {"rgb32.bmp", "rgb24.bmp", 0},
        {"rgb32bf.bmp", "rgb24.bmp", 0},    {"rgb32bfdef.bmp", "rgb24.bmp", 0},
        {"rgb16.bmp", "rgb24.bmp", 5},      {"rgb16bfdef.bmp", "rgb16.bmp", 0},
        {"rgb16-565.bmp", "rgb24.bmp", 5},  {"rgb16-565pal.bmp", "rgb16-565.bmp", 0},
        {"pal4rle.bmp", "pal4.bmp", 0},     {"pal1wb.bmp", "pal1.bmp", 0},
    };
    for (const SameImage& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap a = good(c.file);
        const Bitmap b = good(c.reference);
        // Equal pixel counts do not prove equal shape: 2x6 and 3x4 both hold 12.
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        if (c.tolerance == 0)
            EXPECT_EQ(a.pixels, b.pixels);
        else
            EXPECT_LE(channelDistance(a, b), c.tolerance);
    }
}

TEST_F(BmpSuite, DescribedPixels) {
    // 16-bit whites are full white, not 248 or 252.
    for (const char* name : {"rgb16.bmp", "rgb16-565.bmp"}) {
        const Bitmap b = good(name);
        // The largest 5-bit and 6-bit values, 31 and 63, give 248 and 252 if only shifted up, so
        // they must be scaled to reach 255. One white pixel is enough here.
        EXPECT_NE(std::find(b.pixels.begin(), b.pixels.end(), 0xFFFFFFFFu), b.pixels.end()) << name;
    }
    // Black and white only, in either order of the colour table; other colours in pal1bg.
    for (const char* name : {"pal1.bmp", "pal1wb.bmp"})
        for (Pixel p : good(name).pixels)
            ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << name;
    const Bitmap bg = good("pal1bg.bmp");
    EXPECT_NE(bg.pixels.front(), 0xFF000000u);
    EXPECT_EQ(bg.transparentColor, 0xFFFFFFFFu);
    // Grey palettes give grey pixels.
    for (const char* name : {"pal8gs.bmp", "pal4gs.bmp"})
        for (Pixel p : good(name).pixels)
            ASSERT_TRUE(((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
                << name;
    // Sizes that need every amount of row padding.
    EXPECT_EQ(good("pal8w124.bmp").width, 124);
    // Rows are padded to a multiple of 4 bytes, so at 8 bits a width of 124 needs no padding, 125
    // needs 3 bytes and 126 needs 2.
    EXPECT_EQ(good("pal8w125.bmp").width, 125);
    EXPECT_EQ(good("pal8w126.bmp").width, 126);
    EXPECT_EQ(good("pal8nonsquare.bmp").height, 32);
}

} // namespace
} // namespace glyphora::graphics
