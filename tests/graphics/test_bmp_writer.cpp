/*
 * Checks the BMP encoder on the bytes it returns, without decoding them, so a mistake shared by
 * reader and writer cannot cancel out. Small pictures of one colour are encoded, then sizes,
 * header fields and the place of single pixels are compared with figures worked out by hand.
 */
#include "graphics/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace glyphora::graphics {
namespace {

Bitmap solid(int width, int height, Pixel colour) {
    return Bitmap{width, height,
                  std::vector<Pixel>(std::size_t(width) * std::size_t(height), colour), 0, 32};
}

// Copied with memcpy because fields at offsets such as 2 and 10 are not aligned; the value comes
// out in the host's byte order, which is the file's on a little-endian machine.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Rows round up to 4 bytes: at 24 bits 611 * 3 = 1833 becomes 1836, times 245 rows is 449820, and
// 54 bytes of headers make 449874.
struct SizeCase {
    int bits;
    std::uint32_t rowSize;
    std::uint32_t imageSize;
    std::uint32_t fileSize;
};

class WriterSizes : public ::testing::TestWithParam<SizeCase> {};

// The saved translation at the designed size, 611 x 245, comes out to the byte.
TEST_P(WriterSizes, DesignedCaptureSize) {
    const SizeCase c = GetParam();
    const auto bytes = encodeBmp(solid(611, 245, rgb(1, 2, 3)), c.bits);
    EXPECT_EQ(bytes.size(), c.fileSize);
    EXPECT_EQ(bmpRowSize(611, c.bits), c.rowSize);
    EXPECT_EQ(bmpFileSize(611, 245, c.bits), c.fileSize);
    EXPECT_EQ(le32(bytes, 2), c.fileSize);   // file size field
    EXPECT_EQ(le32(bytes, 10), 54u);         // pixel data offset
    EXPECT_EQ(le32(bytes, 14), 40u);         // info header size
    EXPECT_EQ(le32(bytes, 30), 0u);          // compression
    EXPECT_EQ(le32(bytes, 34), c.imageSize); // image size
}

INSTANTIATE_TEST_SUITE_P(Depths, WriterSizes,
                         ::testing::Values(SizeCase{32, 2444, 598780, 598834},
                                           SizeCase{24, 1836, 449820, 449874},
                                           SizeCase{16, 1224, 299880, 299934}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

TEST(Writer, StoresRowsBottomUpWithPadding) {
    Bitmap b = solid(3, 2, rgb(0, 0, 0));
    b.pixels[0] = rgb(0x10, 0x20, 0x30); // top-left
    b.pixels[3] = rgb(0x40, 0x50, 0x60); // bottom-left
    const auto bytes = encodeBmp(b, 24);
    // Bottom row first: blue, green, red, then three pixels of 3 bytes padded to 12.
    EXPECT_EQ(bytes[54], 0x60);
    EXPECT_EQ(bytes[55], 0x50);
    EXPECT_EQ(bytes[56], 0x40);
    EXPECT_EQ(bytes[54 + 12], 0x30);
    EXPECT_EQ(bytes[54 + 13], 0x20);
    EXPECT_EQ(bytes[54 + 14], 0x10);
}

TEST(Writer, RefusesEmptyBitmapAndUnknownDepth) {
    EXPECT_THROW(encodeBmp(Bitmap{}, 24), std::invalid_argument);
    // The depth is valid in the call above and the bitmap is valid here, so each call has a single
    // reason to throw.
    EXPECT_THROW(encodeBmp(solid(2, 2, 0), 8), std::invalid_argument);
}

} // namespace
} // namespace glyphora::graphics
