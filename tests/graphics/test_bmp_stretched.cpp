// Decoding straight to a cell's size gives the same picture as decoding whole and stretching,
// and validates the file as fully as decodeBmp does; loading a file that way, which reads only
// the rows it shows, gives what decoding the whole file gives.
#include "graphics/bmp_reader.h"
#include "graphics/scale.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace glyphora::graphics {
namespace {

using test::BmpCompression;
using test::BmpFile;
using test::BmpForm;
using test::expectSameOutcome;
using test::kInvalid;
using test::kReadError;
using test::makeBmpFile;
using test::makePicture;
using test::refusal;
using test::ScratchDir;
using test::writeBmp;

// Every pixel differs from its neighbours, so a wrong row or column shows; colours are limited
// to what the depth can index.
Bitmap stripes(int width, int height, int bits) {
    const int colours = bits == 1 ? 2 : bits == 4 ? 16 : 200;
    return makePicture(width, height, [=](int x, int y) {
        const int i = (x * 5 + y * 3 + x * y) % colours;
        return bits == 1 ? (i ? rgb(0, 0, 0) : rgb(255, 255, 255))
                         : rgb(std::uint8_t(37 * i), std::uint8_t(101 * i + 50), std::uint8_t(i));
    });
}

// The colours stripes() uses at 8 bits, and more, to fill the whole table of 256.
std::vector<Pixel> fullTable() {
    std::vector<Pixel> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(rgb(std::uint8_t(37 * i), std::uint8_t(101 * i + 50), std::uint8_t(i)));
    return table;
}

struct StretchForm {
    const char* name;
    BmpForm form;
};

const StretchForm kForms[] = {
    {"Pal1", BmpForm(1)},
    {"Pal4", BmpForm(4)},
    {"Pal8", BmpForm(8)}, // 200 colours: a short table
    {"Pal8FullTable", BmpForm(8).colours(fullTable())},
    {"Pal8FullTableTopDown", BmpForm(8).colours(fullTable()).topDownRows()},
    {"Core8", BmpForm(8).header(12)},
    {"Rle4", BmpForm(4).compressed(BmpCompression::Rle4)},
    {"Rle8", BmpForm(8).compressed(BmpCompression::Rle8)},
    {"Rgb16", BmpForm(16)},
    {"BitFields16", BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0})},
    {"Rgb24", BmpForm(24)},
    {"Rgb24TopDown", BmpForm(24).topDownRows()},
    {"Rgb32", BmpForm(32)},
    {"Rgb32TopDown", BmpForm(32).topDownRows()},
    {"Core24", BmpForm(24).header(12)},
    {"BitFields32", BmpForm(32).header(124).bitFields({0xFF, 0xFF00, 0xFF0000, 0})},
};

class DecodeStretched
    : public ::testing::TestWithParam<std::tuple<StretchForm, std::pair<int, int>>> {};

TEST_P(DecodeStretched, MatchesStretchingTheWholePicture) {
    const StretchForm& c = std::get<0>(GetParam());
    const auto [width, height] = std::get<1>(GetParam());
    const std::vector<std::uint8_t> bytes = writeBmp(stripes(37, 23, c.form.bitsPerPixel), c.form);
    const Bitmap whole = decodeBmp(bytes);
    const Bitmap expected = stretch(whole, width, height);
    const Bitmap got = decodeBmpStretched(bytes, width, height);
    EXPECT_EQ(got.width, width);
    EXPECT_EQ(got.height, height);
    EXPECT_EQ(got.pixels, expected.pixels);
    EXPECT_EQ(got.transparentColor, whole.transparentColor);
    EXPECT_EQ(got.bitsPerPixel, c.form.bitsPerPixel);
}

std::string
stretchName(const ::testing::TestParamInfo<std::tuple<StretchForm, std::pair<int, int>>>& info) {
    const auto size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(size.first) + "x" +
           std::to_string(size.second);
}

const auto kSizes = ::testing::Values(std::pair{55, 55}, std::pair{1, 1}, std::pair{37, 23},
                                      std::pair{3, 200}, std::pair{200, 3}, std::pair{18, 11});

INSTANTIATE_TEST_SUITE_P(FormsAndSizes, DecodeStretched,
                         ::testing::Combine(::testing::ValuesIn(kForms), kSizes), stretchName);

// The file as it is, and cut short in its headers, in its colour table, in its first and last
// stored rows and by one byte, each with the size fields kept and cleared.
class LoadStretched : public DecodeStretched {};

TEST_P(LoadStretched, GivesWhatDecodingTheWholeFileGives) {
    const StretchForm& c = std::get<0>(GetParam());
    const auto [width, height] = std::get<1>(GetParam());
    BmpFile file = makeBmpFile(stripes(37, 23, c.form.bitsPerPixel), c.form);
    ScratchDir dir;
    for (bool keepSizes : {true, false}) {
        if (!keepSizes) {
            file.fileSize = 0;
            file.imageSize = 0;
        }
        const std::vector<std::uint8_t> bytes = file.bytes();
        const std::size_t rows = file.pixelDataStart();
        for (std::size_t size : {bytes.size(), std::size_t(30), file.colourTableEnd() - 1, rows + 5,
                                 bytes.size() - 70, bytes.size() - 1}) {
            SCOPED_TRACE(std::to_string(size) + " bytes of " + std::to_string(bytes.size()));
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
            const std::string path = dir.write("A.bmp", cut).string();
            expectSameOutcome([&] { return loadBmpFileStretched(path, width, height); },
                              [&] { return decodeBmpStretched(cut, width, height); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FormsAndSizes, LoadStretched,
                         ::testing::Combine(::testing::ValuesIn(kForms), kSizes), stretchName);

// The transparent colour is the bottom-left pixel of the picture as stored, also when the
// stretch drops the bottom row and the left column.
TEST(DecodeStretched, TransparentColourComesFromTheStoredPicture) {
    const Pixel corner = rgb(3, 4, 5);
    const Bitmap picture = makePicture(10, 10, [&](int x, int y) {
        return x == 0 && y == 9 ? corner : rgb(200, std::uint8_t(x), std::uint8_t(y));
    });
    for (const BmpForm& form : {BmpForm(24), BmpForm(24).topDownRows(), BmpForm(8),
                                BmpForm(8).compressed(BmpCompression::Rle8)}) {
        const Bitmap b = decodeBmpStretched(writeBmp(picture, form), 5, 5);
        EXPECT_EQ(std::count(b.pixels.begin(), b.pixels.end(), corner), 0);
        EXPECT_EQ(b.transparentColor, corner);
    }
}

// Rows the stretch never reads must still be in the file.
TEST(DecodeStretched, RefusesAFileThatLacksRowsItSkips) {
    BmpFile file = makeBmpFile(stripes(20, 20, 24), BmpForm(24));
    file.pixelData.resize(file.pixelData.size() - 60); // the top row
    file.fitSizes();
    const std::vector<std::uint8_t> bytes = file.bytes();
    EXPECT_EQ(refusal([&] { decodeBmp(bytes); }), kReadError);
    for (int size : {1, 2, 55})
        EXPECT_EQ(refusal([&] { decodeBmpStretched(bytes, size, size); }), kReadError);
}

// An index outside the colour table in a column or row the stretch drops is refused as well.
TEST(DecodeStretched, RefusesABadIndexInAPixelItSkips) {
    const Bitmap picture = makePicture(
        8, 8, [](int x, int y) { return (x + y) % 2 ? rgb(9, 9, 9) : rgb(90, 90, 90); });
    for (int bits : {1, 4, 8}) {
        BmpFile file = makeBmpFile(picture, BmpForm(bits));
        const std::size_t topRow = file.pixelData.size() / 8 * 7; // stored last
        // The last pixel of the top row, which a stretch to half the size drops.
        if (bits == 1) {
            file.colourTable.resize(1);
            file.coloursUsed = 1;
            file.fitSizes();
            file.pixelData.assign(file.pixelData.size(), 0);
            file.pixelData[topRow] = 0x01;
        } else if (bits == 4) {
            file.pixelData[topRow + 3] = 0x0F;
        } else {
            file.pixelData[topRow + 7] = 0xFF;
        }
        const std::vector<std::uint8_t> bytes = file.bytes();
        EXPECT_EQ(refusal([&] { decodeBmp(bytes); }), kInvalid) << bits;
        EXPECT_EQ(refusal([&] { decodeBmpStretched(bytes, 4, 4); }), kInvalid) << bits;
        EXPECT_EQ(refusal([&] { decodeBmpStretched(bytes, 1, 1); }), kInvalid) << bits;
    }
}

TEST(DecodeStretched, EmptyResults) {
    EXPECT_TRUE(decodeBmpStretched({}, 55, 55).empty());
    const Pixel corner = rgb(7, 8, 9);
    const std::vector<std::uint8_t> bytes =
        writeBmp(makePicture(3, 3, [&](int, int) { return corner; }), BmpForm(24));
    for (const auto& [w, h] : {std::pair{0, 55}, std::pair{55, 0}, std::pair{-1, -1}}) {
        const Bitmap b = decodeBmpStretched(bytes, w, h);
        EXPECT_TRUE(b.empty());
        EXPECT_TRUE(b.pixels.empty());
        EXPECT_EQ(b.transparentColor, corner);
        EXPECT_EQ(b.bitsPerPixel, 24);
    }
    // Nothing to draw is no excuse for a bad file.
    std::vector<std::uint8_t> bad = bytes;
    bad[0] = 'X';
    EXPECT_EQ(refusal([&] { decodeBmpStretched(bad, 0, 0); }), kInvalid);
}

TEST(DecodeStretched, RefusesATargetTooLargeToHold) {
    const std::vector<std::uint8_t> bytes = writeBmp(stripes(3, 3, 24), BmpForm(24));
    EXPECT_EQ(refusal([&] { decodeBmpStretched(bytes, 100000, 100000); }),
              "Win32 Error.  Code: 8.\nNot enough memory resources are available to process "
              "this command.");
}

} // namespace
} // namespace glyphora::graphics
