// Files the reader refuses, each with its exact message: headers that are not a bitmap's, data
// that ends early, and sizes too large to hold.
#include "graphics/bmp_reader.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace glyphora::graphics {
namespace {

using test::BmpCompression;
using test::BmpFile;
using test::BmpForm;
using test::kInvalid;
using test::kNoMemory;
using test::kReadError;
using test::makeBmpFile;
using test::makePicture;

// What decoding the bytes was refused with.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    return test::refusal([&] { decodeBmp(bytes); });
}

// Palette index i is colour i, for tests that write their own indices.
std::vector<Pixel> numberedColours(int count) {
    std::vector<Pixel> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(rgb(std::uint8_t(i * 40), std::uint8_t(255 - i), 7));
    return colours;
}

// A 5 x 3 picture in the given form, changed by edit.
std::vector<std::uint8_t> edited(const BmpForm& form, void (*edit)(BmpFile&)) {
    const Bitmap picture = makePicture(
        5, 3, [](int x, int y) { return (x + y) % 2 ? rgb(0, 0, 0) : rgb(255, 255, 255); });
    BmpFile file = makeBmpFile(picture, form);
    edit(file);
    return file.bytes();
}

void patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

const BmpForm kRle8 = BmpForm(8).compressed(BmpCompression::Rle8);
const BmpForm kRle4 = BmpForm(4).compressed(BmpCompression::Rle4);

// An RLE file of 4 x 2 pixels and a 4-entry colour table whose stream is the given bytes.
void rleStream(BmpFile& file, std::vector<std::uint8_t> stream) {
    file.width = 4;
    file.height = 2;
    file.colourTable = numberedColours(4);
    file.coloursUsed = 4;
    file.pixelData = std::move(stream);
    file.fitSizes();
}

struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const std::string& message;
};

std::vector<RefusalCase> refusalCases() {
    const BmpForm rgb24 = BmpForm(24);
    return {
        // Not a bitmap.
        {"SignatureNotBM", edited(rgb24, [](BmpFile& f) { f.signature = 0x4142; }), kInvalid},
        {"SignatureReversed",
         edited(rgb24,
                [](BmpFile& f) {
                    f.signature = 0x424D; /* "MB" */
                }),
         kInvalid},
        {"HeaderSize11", edited(rgb24, [](BmpFile& f) { f.headerSize = 11; }), kInvalid},
        {"HeaderSize13", edited(rgb24, [](BmpFile& f) { f.headerSize = 13; }), kInvalid},
        {"HeaderSize16", edited(rgb24, [](BmpFile& f) { f.headerSize = 16; }), kInvalid},
        {"HeaderSize39", edited(rgb24, [](BmpFile& f) { f.headerSize = 39; }), kInvalid},
        {"HeaderSize41", edited(rgb24, [](BmpFile& f) { f.headerSize = 41; }), kInvalid},
        {"HeaderSize64", edited(rgb24, [](BmpFile& f) { f.headerSize = 64; }), kInvalid},
        {"HeaderSize66", edited(rgb24, [](BmpFile& f) { f.headerSize = 66; }), kInvalid},
        {"HeaderSize125", edited(rgb24, [](BmpFile& f) { f.headerSize = 125; }), kInvalid},
        {"Planes0", edited(rgb24, [](BmpFile& f) { f.planes = 0; }), kInvalid},
        {"Planes2", edited(rgb24, [](BmpFile& f) { f.planes = 2; }), kInvalid},
        {"CorePlanes2", edited(BmpForm(8).header(12), [](BmpFile& f) { f.planes = 2; }), kInvalid},
        {"BitCount0", edited(rgb24, [](BmpFile& f) { f.bitCount = 0; }), kInvalid},
        {"BitCount2", edited(rgb24, [](BmpFile& f) { f.bitCount = 2; }), kInvalid},
        {"BitCount15", edited(rgb24, [](BmpFile& f) { f.bitCount = 15; }), kInvalid},
        {"BitCount33", edited(rgb24, [](BmpFile& f) { f.bitCount = 33; }), kInvalid},
        {"BitCount30000", edited(rgb24, [](BmpFile& f) { f.bitCount = 30000; }), kInvalid},
        {"CoreBitCount7", edited(BmpForm(8).header(12), [](BmpFile& f) { f.bitCount = 7; }),
         kInvalid},
        {"BitFieldsAt24Bits", edited(rgb24, [](BmpFile& f) { f.compression = 3; }), kInvalid},
        {"BitFieldsAt8Bits", edited(BmpForm(8), [](BmpFile& f) { f.compression = 3; }), kInvalid},
        {"Rle8At4Bits", edited(BmpForm(4), [](BmpFile& f) { f.compression = 1; }), kInvalid},
        {"Rle8At24Bits", edited(rgb24, [](BmpFile& f) { f.compression = 1; }), kInvalid},
        {"Rle4At8Bits", edited(BmpForm(8), [](BmpFile& f) { f.compression = 2; }), kInvalid},
        {"CompressionJpeg", edited(rgb24, [](BmpFile& f) { f.compression = 4; }), kInvalid},
        {"CompressionPng", edited(rgb24, [](BmpFile& f) { f.compression = 5; }), kInvalid},
        {"CompressionAlphaBitFields", edited(BmpForm(32), [](BmpFile& f) { f.compression = 6; }),
         kInvalid},
        {"Width0", edited(rgb24, [](BmpFile& f) { f.width = 0; }), kInvalid},
        {"WidthNegative", edited(rgb24, [](BmpFile& f) { f.width = -5; }), kInvalid},
        {"WidthMinimum", edited(rgb24, [](BmpFile& f) { f.width = INT_MIN; }), kInvalid},
        {"Height0", edited(rgb24, [](BmpFile& f) { f.height = 0; }), kInvalid},
        {"CoreWidth0", edited(BmpForm(24).header(12), [](BmpFile& f) { f.width = 0; }), kInvalid},
        {"CoreHeight0", edited(BmpForm(24).header(12), [](BmpFile& f) { f.height = 0; }), kInvalid},
        {"TopDownRle8", edited(kRle8, [](BmpFile& f) { f.height = -f.height; }), kInvalid},
        {"TopDownRle4", edited(kRle4, [](BmpFile& f) { f.height = -f.height; }), kInvalid},
        {"DensityX", edited(rgb24, [](BmpFile& f) { f.xPixelsPerMetre = 1'000'001; }), kInvalid},
        {"DensityY", edited(rgb24, [](BmpFile& f) { f.yPixelsPerMetre = 30'000'000; }), kInvalid},
        {"DensityNegative", edited(rgb24, [](BmpFile& f) { f.xPixelsPerMetre = -1'000'001; }),
         kInvalid},
        {"DensityMinimum", edited(rgb24, [](BmpFile& f) { f.yPixelsPerMetre = INT_MIN; }),
         kInvalid},
        {"ColoursUsed3At1Bit", edited(BmpForm(1), [](BmpFile& f) { f.coloursUsed = 3; }), kInvalid},
        {"ColoursUsed17At4Bits", edited(BmpForm(4), [](BmpFile& f) { f.coloursUsed = 17; }),
         kInvalid},
        {"ColoursUsed257At8Bits", edited(BmpForm(8), [](BmpFile& f) { f.coloursUsed = 257; }),
         kInvalid},
        {"ColoursUsedHuge", edited(BmpForm(8), [](BmpFile& f) { f.coloursUsed = 0x12341234; }),
         kInvalid},
        {"MaskZero",
         edited(BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0}),
                [](BmpFile& f) { f.masks.red = 0; }),
         kInvalid},
        {"MaskZeroInV2Header",
         edited(BmpForm(16).header(52).bitFields({0xF800, 0x07E0, 0x001F, 0}),
                [](BmpFile& f) { f.masks.blue = 0; }),
         kInvalid},
        {"MaskNotContiguous",
         edited(BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0}),
                [](BmpFile& f) { f.masks.green = 0x05A0; }),
         kInvalid},
        {"MasksOverlap",
         edited(BmpForm(32).bitFields({0x00FF0000, 0x0000FF00, 0x000000FF, 0}),
                [](BmpFile& f) { f.masks.green = 0x0001FF00; }),
         kInvalid},
        {"MaskOutside16Bits",
         edited(BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0}),
                [](BmpFile& f) { f.masks.red = 0x000F0000; }),
         kInvalid},
        {"PixelOffsetInsideHeader", edited(rgb24, [](BmpFile& f) { f.pixelOffset = 30; }),
         kInvalid},
        {"PixelOffsetInsideMasks",
         edited(BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0}),
                [](BmpFile& f) { f.pixelOffset = std::uint32_t(f.infoHeaderEnd() + 4); }),
         kInvalid},
        // A pixel whose index lies outside the colour table.
        {"IndexOutsideTable8", edited(BmpForm(8), [](BmpFile& f) { f.pixelData[2] = 2; }),
         kInvalid},
        {"IndexOutsideTable4", edited(BmpForm(4), [](BmpFile& f) { f.pixelData[1] = 0x0F; }),
         kInvalid},
        {"IndexOutsideTable1",
         edited(BmpForm(1),
                [](BmpFile& f) {
                    f.colourTable.resize(1);
                    f.coloursUsed = 1;
                    f.fitSizes();
                }),
         kInvalid},
        {"IndexOutsideTableRle8Run",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {4, 4, 0, 1});
                }),
         kInvalid},
        {"IndexOutsideTableRle8Literal",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 3, 1, 2, 9, 0, 0, 1});
                }),
         kInvalid},
        {"IndexOutsideTableRle4Run",
         edited(kRle4,
                [](BmpFile& f) {
                    rleStream(f, {2, 0x15, 0, 1});
                }),
         kInvalid},
        {"IndexOutsideTableRle4Literal",
         edited(kRle4,
                [](BmpFile& f) {
                    rleStream(f, {0, 3, 0x12, 0xE0, 0, 1});
                }),
         kInvalid},
        // RLE streams that would write outside the picture.
        {"Rle8RunPastRowEnd",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {5, 1, 0, 1});
                }),
         kInvalid},
        {"Rle8RunsPastRowEnd",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {3, 1, 2, 1, 0, 1});
                }),
         kInvalid},
        {"Rle8LiteralPastRowEnd",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1});
                }),
         kInvalid},
        {"Rle4RunPastRowEnd",
         edited(kRle4,
                [](BmpFile& f) {
                    rleStream(f, {5, 0x11, 0, 1});
                }),
         kInvalid},
        {"Rle4LiteralPastRowEnd",
         edited(kRle4,
                [](BmpFile& f) {
                    rleStream(f, {0, 5, 0x12, 0x31, 0x20, 0, 0, 1});
                }),
         kInvalid},
        {"RleDeltaPastRight",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 2, 5, 0, 0, 1});
                }),
         kInvalid},
        {"RleDeltaPastTop",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 2, 0, 3, 0, 1});
                }),
         kInvalid},
        {"RleEndOfLinePastTop",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 0, 0, 0, 0, 0, 0, 1});
                }),
         kInvalid},
        {"RleRunAboveTop",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 0, 0, 0, 1, 1, 0, 1});
                }),
         kInvalid},
        {"RleLiteralAboveTop",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 2, 0, 2, 0, 3, 1, 1, 1, 0, 0, 1});
                }),
         kInvalid},

        // Fields that promise more data than the file holds, and data that ends early.
        {"FileSizeBeyondData", edited(rgb24, [](BmpFile& f) { f.fileSize += 1; }), kReadError},
        {"FileSizeHuge", edited(rgb24, [](BmpFile& f) { f.fileSize = 0x7DDDDDDD; }), kReadError},
        {"ImageSizeBeyondData", edited(rgb24, [](BmpFile& f) { f.imageSize += 1; }), kReadError},
        {"ImageSizeHuge", edited(BmpForm(1), [](BmpFile& f) { f.imageSize = 0x7EEEEEEE; }),
         kReadError},
        {"PixelOffsetBeyondData",
         edited(rgb24, [](BmpFile& f) { f.pixelOffset = std::uint32_t(f.fileSize + 1); }),
         kReadError},
        {"RowsShortByOneByte",
         edited(rgb24,
                [](BmpFile& f) {
                    f.pixelData.pop_back();
                    f.fitSizes();
                }),
         kReadError},
        {"RowsShortByOneRow",
         edited(rgb24,
                [](BmpFile& f) {
                    f.pixelData.resize(f.pixelData.size() - 16);
                    f.fitSizes();
                }),
         kReadError},
        {"RleWithoutEndOfBitmap",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {4, 1, 0, 0, 4, 2, 0, 0});
                }),
         kReadError},
        {"RleLiteralCut",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 4, 1, 2});
                }),
         kReadError},
        {"RleDeltaCut",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 2, 1});
                }),
         kReadError},
        {"RleLiteralPaddingCut",
         edited(kRle8,
                [](BmpFile& f) {
                    rleStream(f, {0, 3, 1, 2, 3});
                }),
         kReadError},
        {"RleStreamShorterThanImageSize",
         edited(kRle8,
                [](BmpFile& f) {
                    f.pixelData.pop_back();
                    f.fileSize = 0;
                }),
         kReadError},

        // Sizes the reader will not hold, refused before any allocation.
        {"Huge24Bits",
         edited(rgb24,
                [](BmpFile& f) {
                    f.width = 100000;
                    f.height = 100000;
                }),
         kNoMemory},
        {"Huge1Bit",
         edited(BmpForm(1),
                [](BmpFile& f) {
                    f.width = 100000;
                    f.height = 100000;
                }),
         kNoMemory},
        {"JustAboveTheLimit",
         edited(rgb24,
                [](BmpFile& f) {
                    f.width = 8193;
                    f.height = 8192;
                }),
         kNoMemory},
        {"TallTopDown", edited(rgb24, [](BmpFile& f) { f.height = INT_MIN; }), kNoMemory},
        {"WidestAndTallest",
         edited(rgb24,
                [](BmpFile& f) {
                    f.width = INT_MAX;
                    f.height = INT_MAX;
                }),
         kNoMemory},
        {"CoreLargest",
         edited(BmpForm(24).header(12),
                [](BmpFile& f) {
                    f.width = 65535;
                    f.height = 65535;
                }),
         kNoMemory},
        {"HugeRle",
         edited(kRle8,
                [](BmpFile& f) {
                    f.width = 100000;
                    f.height = 100000;
                }),
         kNoMemory},
        // At the limit the size passes, and the missing rows are what is refused.
        {"AtTheLimit",
         edited(rgb24,
                [](BmpFile& f) {
                    f.width = 8192;
                    f.height = 8192;
                }),
         kReadError},
    };
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, GiveTheirMessage) {
    EXPECT_EQ(refusal(GetParam().bytes), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, Refusals, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The edits above start from files that decode; so do these limits.
TEST(Refusals, EditsStartFromGoodFilesAndLimitsAreInclusive) {
    for (const BmpForm& form : {BmpForm(24), BmpForm(8), BmpForm(1), kRle8, kRle4})
        EXPECT_NO_THROW(decodeBmp(edited(form, [](BmpFile&) {})));
    EXPECT_NO_THROW(decodeBmp(edited(BmpForm(24), [](BmpFile& f) {
        f.xPixelsPerMetre = 1'000'000;
        f.yPixelsPerMetre = -1'000'000;
    })));
    EXPECT_NO_THROW(decodeBmp(edited(kRle8, [](BmpFile& f) { rleStream(f, {4, 3, 0, 1}); })));
    EXPECT_NO_THROW(decodeBmp(edited(BmpForm(24), [](BmpFile& f) { f.fileSize = 0; })));
    EXPECT_NO_THROW(decodeBmp(edited(BmpForm(24), [](BmpFile& f) { f.imageSize = 0; })));
}

TEST(Refusals, HeaderSizesThatNoBitmapHas) {
    std::vector<std::uint8_t> bytes = edited(BmpForm(24), [](BmpFile&) {});
    for (std::uint32_t size : {0u, 4u, 20u, 200u, 0x80000028u, 0xFFFFFFFFu}) {
        patch32(bytes, 14, size);
        EXPECT_EQ(refusal(bytes), kInvalid) << size;
    }
}

// Fewer than 14 bytes are a short read whatever they hold; from 14 bytes on, data that does not
// begin with BM is no bitmap.
TEST(Refusals, ShortAndForeignFiles) {
    const std::string text = "This is a text file, not a picture.";
    for (std::size_t n = 1; n < 14; ++n)
        EXPECT_EQ(refusal(std::vector<std::uint8_t>(text.begin(), text.begin() + long(n))),
                  kReadError)
            << n;
    for (std::size_t n : {std::size_t(14), std::size_t(15), text.size()})
        EXPECT_EQ(refusal(std::vector<std::uint8_t>(text.begin(), text.begin() + long(n))),
                  kInvalid)
            << n;
    EXPECT_EQ(refusal({'B'}), kReadError);
    EXPECT_EQ(refusal({'B', 'M'}), kReadError);
}

// Cutting a file anywhere, in its file header, info header, masks, colour table or pixels,
// gives a short read; with the size fields cleared, so that only the data itself tells.
struct TruncationCase {
    const char* name;
    BmpForm form;
};

const TruncationCase kTruncations[] = {
    {"Core8", BmpForm(8).header(12)},
    {"Info1", BmpForm(1)},
    {"Info4", BmpForm(4)},
    {"Info24TopDown", BmpForm(24).topDownRows()},
    {"Info16BitFields", BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0})},
    {"V2Header16BitFields", BmpForm(16).header(52).bitFields({0xF800, 0x07E0, 0x001F, 0})},
    {"V4Header8", BmpForm(8).header(108)},
    {"V5Header32BitFields", BmpForm(32).header(124).bitFields({0xFF, 0xFF00, 0xFF0000, 0})},
    {"Rle8", BmpForm(8).compressed(BmpCompression::Rle8)},
    {"Rle4", BmpForm(4).compressed(BmpCompression::Rle4)},
};

class Truncation : public ::testing::TestWithParam<std::tuple<TruncationCase, bool>> {};

TEST_P(Truncation, EveryCutIsAShortRead) {
    const auto& [c, keepSizes] = GetParam();
    const bool twoColours = c.form.bitsPerPixel == 1;
    const Bitmap picture = makePicture(7, 3, [&](int x, int y) {
        if (twoColours)
            return (x + y) % 2 ? rgb(0, 0, 0) : rgb(255, 255, 255);
        return x < 4 ? rgb(std::uint8_t(x * 50), 0, std::uint8_t(y)) : rgb(1, 1, 1);
    });
    BmpFile file = makeBmpFile(picture, c.form);
    if (!keepSizes) {
        file.fileSize = 0;
        file.imageSize = 0;
    }
    const std::vector<std::uint8_t> bytes = file.bytes();
    ASSERT_NO_THROW(decodeBmp(bytes));
    // Each part of the file is there to be cut into.
    ASSERT_LT(file.fileHeaderEnd(), file.infoHeaderEnd());
    ASSERT_LT(file.pixelDataStart(), bytes.size());
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_EQ(refusal(cut), kReadError) << "cut at " << n << " of " << bytes.size();
    }
}

std::string truncationName(const ::testing::TestParamInfo<std::tuple<TruncationCase, bool>>& i) {
    return std::string(std::get<0>(i.param).name) +
           (std::get<1>(i.param) ? "_SizesKept" : "_SizesCleared");
}

INSTANTIATE_TEST_SUITE_P(Forms, Truncation,
                         ::testing::Combine(::testing::ValuesIn(kTruncations), ::testing::Bool()),
                         truncationName);

} // namespace
} // namespace glyphora::graphics
