// Decoding every form the reader takes to known pixels, from files written by the test writer
// (odd widths exercise the row padding), and round trips through the program's own writer.
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace glyphora::graphics {
namespace {

using test::BmpCompression;
using test::BmpFile;
using test::BmpForm;
using test::BmpMasks;
using test::channelDistance;
using test::makeBmpFile;
using test::makePicture;
using test::writeBmp;

constexpr Pixel kWhite = 0xFFFFFFFFu;

// Distinct colours, none of them white, so that a decoded white can only come from a mistake.
Pixel colourNumber(int i) {
    return rgb(std::uint8_t(37 * i + 11), std::uint8_t(101 * i + 50), std::uint8_t(13 * i + 200));
}

// A picture of at most `colours` colours: varied pixels in the left half, for literal groups,
// runs of one colour per row in the right half. The bottom-left pixel has a colour of its own.
Bitmap formPicture(int width, int height, int colours) {
    return makePicture(width, height, [&](int x, int y) {
        if (colours == 2)
            return (x + y) % 2 ? rgb(0, 0, 0) : rgb(255, 255, 255);
        if (x == 0 && y == height - 1)
            return colourNumber(colours - 1);
        const int i = x < width / 2 ? (x * x + 3 * y) % (colours - 1) : y % (colours - 1);
        return colourNumber(i);
    });
}

// Whether every pixel is opaque.
bool allOpaque(const Bitmap& b) {
    for (Pixel p : b.pixels)
        if ((p & kOpaque) != kOpaque)
            return false;
    return true;
}

struct FormCase {
    const char* name;
    BmpForm form;
    int colours;
    int tolerance; // per channel: the quantisation of 5- and 6-bit channels
};

constexpr BmpMasks k565{0xF800, 0x07E0, 0x001F, 0};
constexpr BmpMasks k555{0x7C00, 0x03E0, 0x001F, 0};
constexpr BmpMasks kBgrx{0x000000FF, 0x0000FF00, 0x00FF0000, 0};
constexpr BmpMasks k101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
constexpr BmpMasks kArgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr int k5Bit = 5;

const FormCase kForms[] = {
    {"Core1", BmpForm(1).header(12), 2, 0},
    {"Core4", BmpForm(4).header(12), 16, 0},
    {"Core8", BmpForm(8).header(12), 60, 0},
    {"Core24", BmpForm(24).header(12), 60, 0},
    {"Info1", BmpForm(1), 2, 0},
    {"Info4", BmpForm(4), 12, 0},
    {"Info8", BmpForm(8), 200, 0},
    {"Info16", BmpForm(16), 60, k5Bit},
    {"Info24", BmpForm(24), 60, 0},
    {"Info32", BmpForm(32), 60, 0},
    {"Info16BitFields565", BmpForm(16).bitFields(k565), 60, k5Bit},
    {"Info16BitFields555", BmpForm(16).bitFields(k555), 60, k5Bit},
    {"Info32BitFieldsBgrx", BmpForm(32).bitFields(kBgrx), 60, 0},
    {"Info32BitFields101010", BmpForm(32).bitFields(k101010), 60, 0},
    {"Info8Rle8", BmpForm(8).compressed(BmpCompression::Rle8), 200, 0},
    {"Info4Rle4", BmpForm(4).compressed(BmpCompression::Rle4), 16, 0},
    {"TopDown1", BmpForm(1).topDownRows(), 2, 0},
    {"TopDown8", BmpForm(8).topDownRows(), 200, 0},
    {"TopDown16BitFields", BmpForm(16).bitFields(k565).topDownRows(), 60, k5Bit},
    {"TopDown24", BmpForm(24).topDownRows(), 60, 0},
    {"TopDown32", BmpForm(32).topDownRows(), 60, 0},
    {"V2Header16BitFields", BmpForm(16).header(52).bitFields(k565), 60, k5Bit},
    {"V3Header32BitFieldsWithAlphaMask", BmpForm(32).header(56).bitFields(kArgb), 60, 0},
    {"V4Header8", BmpForm(8).header(108), 200, 0},
    {"V4Header32BitFields", BmpForm(32).header(108).bitFields(kBgrx), 60, 0},
    {"V5Header4Rle4", BmpForm(4).header(124).compressed(BmpCompression::Rle4), 16, 0},
    {"V5Header24TopDown", BmpForm(24).header(124).topDownRows(), 60, 0},
};

class DecodeForm : public ::testing::TestWithParam<std::tuple<FormCase, std::pair<int, int>>> {};

TEST_P(DecodeForm, GivesThePicturePixelsAndItsTransparentColour) {
    const auto& [c, size] = GetParam();
    const Bitmap picture = formPicture(size.first, size.second, c.colours);
    const Bitmap decoded = decodeBmp(writeBmp(picture, c.form));

    ASSERT_EQ(decoded.width, picture.width);
    ASSERT_EQ(decoded.height, picture.height);
    ASSERT_EQ(decoded.pixels.size(), picture.pixels.size());
    EXPECT_EQ(decoded.bitsPerPixel, c.form.bitsPerPixel);
    EXPECT_TRUE(allOpaque(decoded));
    if (c.tolerance == 0)
        EXPECT_EQ(decoded.pixels, picture.pixels);
    else
        EXPECT_LE(channelDistance(decoded, picture), c.tolerance);
    const Pixel bottomLeft = decoded.at(0, decoded.height - 1);
    EXPECT_EQ(decoded.transparentColor, c.form.bitsPerPixel == 1 ? kWhite : bottomLeft);
}

using FormAndSize = std::tuple<FormCase, std::pair<int, int>>;

std::string formName(const ::testing::TestParamInfo<FormAndSize>& info) {
    const FormCase& c = std::get<0>(info.param);
    const std::pair<int, int> size = std::get<1>(info.param);
    return std::string(c.name) + "_" + std::to_string(size.first) + "x" +
           std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(Forms, DecodeForm,
                         ::testing::Combine(::testing::ValuesIn(kForms),
                                            ::testing::Values(std::pair{5, 3}, std::pair{7, 4},
                                                              std::pair{13, 5}, std::pair{1, 1},
                                                              std::pair{300, 2})),
                         formName);

// A one-pixel file with a hand-made pixel value. From 52 bytes on the header carries the
// form's masks, also where the compression does not use them.
std::vector<std::uint8_t> onePixelFile(const BmpForm& form, std::uint32_t value) {
    BmpFile file = makeBmpFile(makePicture(1, 1, [](int, int) { return rgb(0, 0, 0); }), form);
    if (form.headerSize >= 52)
        file.masks = form.masks;
    for (std::size_t i = 0; i < std::size_t(form.bitsPerPixel / 8); ++i)
        file.pixelData[i] = std::uint8_t(value >> (8 * i));
    return file.bytes();
}

BmpForm unusedMasks(BmpForm form, const BmpMasks& masks) {
    form.masks = masks;
    return form;
}

struct ChannelCase {
    const char* name;
    BmpForm form;
    std::uint32_t stored;
    Pixel expected;
};

const ChannelCase kChannels[] = {
    // Full scale becomes 255 whatever the channel's width.
    {"Rgb16WhiteIsFullWhite", BmpForm(16), 0x7FFF, kWhite},
    {"Rgb16TopBitIgnored", BmpForm(16), 0x8000, rgb(0, 0, 0)},
    {"Rgb16Levels", BmpForm(16), (1u << 10) | (16u << 5) | 30u, rgb(8, 132, 247)},
    {"BitFields565White", BmpForm(16).bitFields(k565), 0xFFFF, kWhite},
    {"BitFields565Green", BmpForm(16).bitFields(k565), 32u << 5, rgb(0, 130, 0)},
    {"OneBitChannels", BmpForm(16).bitFields({0x4, 0x2, 0x1, 0}), 0x5, rgb(255, 0, 255)},
    {"TenBitChannels", BmpForm(32).bitFields(k101010), (1023u << 20) | (512u << 10) | 3u,
     rgb(255, 128, 0)},
    // Alpha is ignored: every pixel comes out opaque.
    {"Rgb32TopByteIgnored", BmpForm(32), 0x80123456, rgb(0x12, 0x34, 0x56)},
    {"Rgb32ZeroTopByteOpaque", BmpForm(32), 0x00ABCDEF, rgb(0xAB, 0xCD, 0xEF)},
    {"AlphaMaskIgnored", BmpForm(32).header(56).bitFields(kArgb), 0x00102030,
     rgb(0x10, 0x20, 0x30)},
    // Without bit fields the masks a v5 header carries do not apply.
    {"V5MasksUnusedWithoutBitFields", unusedMasks(BmpForm(16).header(124), k565), 0x7C00,
     rgb(255, 0, 0)},
};

class DecodeChannels : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(DecodeChannels, WidenToEightBits) {
    const ChannelCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = onePixelFile(c.form, c.stored);
    const Bitmap decoded = decodeBmp(bytes);
    ASSERT_EQ(decoded.pixels.size(), 1u);
    EXPECT_EQ(decoded.pixels[0], c.expected);
    EXPECT_EQ(decoded.transparentColor, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Channels, DecodeChannels, ::testing::ValuesIn(kChannels),
                         [](const auto& info) { return std::string(info.param.name); });

// Hand-made RLE streams for the commands a plain encoder does not write. Palette index i is
// colour i; expected rows are listed top row first, '.' for a pixel left at index 0.
struct RleCase {
    const char* name;
    int bits;
    int width;
    int height;
    std::vector<std::uint8_t> stream;
    std::vector<std::string> rows; // one digit (hex) per pixel
};

const RleCase kRle[] = {
    {"Rle8DeltaSkipsPixels", 8, 4, 3, {2, 1, 0, 2, 1, 1, 1, 2, 0, 1}, {"....", "...2", "11.."}},
    {"Rle8EarlyEndLeavesIndexZero", 8, 3, 2, {1, 3, 0, 1}, {"...", "3.."}},
    {"Rle8LiteralOddLengthPadded", 8, 4, 1, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {"1234"}},
    {"Rle8EndOfLineAfterLastRow", 8, 2, 2, {2, 5, 0, 0, 2, 6, 0, 0, 0, 1}, {"66", "55"}},
    {"Rle4RunAlternatesNibbles", 4, 5, 1, {5, 0x12, 0, 1}, {"12121"}},
    {"Rle4LiteralOddLength", 4, 5, 1, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {"12345"}},
    {"Rle4LiteralPaddedToWord", 4, 3, 2, {0, 3, 0xAB, 0xC0, 0, 0, 1, 0xF0, 0, 1}, {"f..", "abc"}},
    {"Rle4DeltaToRowEnd", 4, 3, 1, {0, 2, 3, 0, 0, 1}, {"..."}},
};

class DecodeRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(DecodeRle, FollowsEveryCommand) {
    const RleCase& c = GetParam();
    std::vector<Pixel> palette;
    for (int i = 0; i < (1 << c.bits); ++i)
        palette.push_back(colourNumber(i));
    BmpFile file =
        makeBmpFile(makePicture(c.width, c.height, [&](int, int) { return palette[0]; }),
                    BmpForm(c.bits)
                        .compressed(c.bits == 8 ? BmpCompression::Rle8 : BmpCompression::Rle4)
                        .colours(palette));
    file.pixelData = c.stream;
    file.fitSizes();
    const Bitmap decoded = decodeBmp(file.bytes());
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const char ch = c.rows[std::size_t(y)][std::size_t(x)];
            const int index = ch == '.' ? 0 : std::stoi(std::string(1, ch), nullptr, 16);
            EXPECT_EQ(decoded.at(x, y), palette[std::size_t(index)]) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Streams, DecodeRle, ::testing::ValuesIn(kRle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeBmp, ZeroBytesGiveTheEmptyPicture) {
    const Bitmap b = decodeBmp({});
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_TRUE(b.pixels.empty());
    EXPECT_EQ(b.bitsPerPixel, 0);
}

// The transparent colour is the bottom-left pixel of the picture as it is shown, whichever way
// the rows are stored, and white for 1 bit per pixel whatever the picture holds.
TEST(DecodeBmp, TransparentColourRules) {
    const Pixel corner = rgb(1, 2, 3);
    const Bitmap picture = makePicture(5, 4, [&](int x, int y) {
        if (x == 0 && y == 3)
            return corner;
        return y == 0 ? rgb(9, 9, 9) : rgb(200, 100, 50);
    });
    for (bool topDown : {false, true})
        for (int bits : {4, 8, 24, 32}) {
            BmpForm form(bits);
            if (topDown)
                form.topDownRows();
            const Bitmap b = decodeBmp(writeBmp(picture, form));
            EXPECT_EQ(b.transparentColor, corner) << bits << " bits, top-down " << topDown;
            EXPECT_TRUE(b.isTransparent(corner));
            EXPECT_FALSE(b.isTransparent(rgb(200, 100, 50)));
        }
    const Bitmap black = makePicture(3, 3, [](int, int) { return rgb(0, 0, 0); });
    for (int header : {12, 40})
        EXPECT_EQ(
            decodeBmp(writeBmp(black, BmpForm(1).header(std::uint32_t(header)))).transparentColor,
            kWhite);
}

// The program's own writer, read back: exact at 24 and 32 bits, to the writer's 5-bit levels
// at 16 (which it takes by dropping the low 3 bits), with full white kept white.
class WriterRoundTrip : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WriterRoundTrip, ReadsBackWhatWasWritten) {
    const auto [bits, width] = GetParam();
    const int height = 3;
    const Bitmap picture = makePicture(width, height, [](int x, int y) {
        if (x == 1 && y == 1)
            return kWhite;
        return rgb(std::uint8_t(x * 29 + y), std::uint8_t(255 - x * 7), std::uint8_t(y * 80));
    });
    const Bitmap decoded = decodeBmp(encodeBmp(picture, bits));
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    EXPECT_EQ(decoded.bitsPerPixel, bits);
    EXPECT_EQ(decoded.transparentColor, decoded.at(0, height - 1));
    if (bits == 16) {
        EXPECT_LE(channelDistance(decoded, picture), 8);
        if (width > 1) {
            EXPECT_EQ(decoded.at(1, 1), kWhite);
        }
    } else {
        EXPECT_EQ(decoded.pixels, picture.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndOddWidths, WriterRoundTrip,
                         ::testing::Combine(::testing::Values(16, 24, 32),
                                            ::testing::Values(1, 2, 3, 5, 7, 13, 611)),
                         [](const auto& info) {
                             return "Bits" + std::to_string(std::get<0>(info.param)) + "_Width" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace glyphora::graphics
