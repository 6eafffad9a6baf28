/*
 * Builds a table of BMP files whose headers claim large pictures, each paired with the verdict
 * expected of the reader. Cases with a body come from claiming(), which starts from a one-pixel
 * file and swaps in the claimed size and the chosen bytes. Sparse cases come from onSparse(),
 * which keeps only what precedes the pixels and works out how far the file must be extended.
 * climbThen() keeps the run-length bodies short.
 */
#include "support/hostile_bmp.h"

#include "support/bmp_fixture.h"

#include <algorithm>

namespace glyphora::test {
namespace {

using graphics::Pixel;
using graphics::rgb;

// The largest side of a square picture that the reader holds.
constexpr int kLargestSide = 8192;

// Only indices 0 and 1 exist, so at 4 or 8 bits the table is shorter than the depth allows and a
// larger index is out of range.
const std::vector<Pixel> kTwoColours = {rgb(0, 0, 0), rgb(255, 255, 255)};

// A file in the given form that claims width x height and holds body as its pixel data.
std::vector<std::uint8_t> claiming(const BmpForm& form, int width, int height,
                                   std::vector<std::uint8_t> body) {
    // The seed pixel is black because makeBmpFile throws when a palette lacks a colour of the
    // picture; a table passed in form must therefore hold black.
    BmpFile file = makeBmpFile(makePicture(1, 1, [](int, int) { return rgb(0, 0, 0); }), form);
    file.width = width;
    file.height = height;
    file.pixelData = std::move(body);
    // Must follow the change of pixelData, so that the size fields describe the body really held
    // and not the claimed picture.
    file.fitSizes();
    return file.bytes();
}

BmpForm rle(int bits) {
    return BmpForm(bits)
        .compressed(bits == 8 ? BmpCompression::Rle8 : BmpCompression::Rle4)
        .colours(kTwoColours);
}

// Deltas straight up to the top row of a picture of the given height, then tail.
std::vector<std::uint8_t> climbThen(int height, std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> stream;
    // Row 0 is the bottom one, and a delta (0, 2, dx, dy) rises at most 255 rows. For height 8192
    // that makes 32 deltas of 255 and one of 31, 8191 rows in 132 bytes; height 1 needs none.
    for (int y = 0; y < height - 1; y += 255) {
        const int step = std::min(255, height - 1 - y);
        stream.insert(stream.end(), {0, 2, 0, std::uint8_t(step)});
    }
    stream.insert(stream.end(), tail.begin(), tail.end());
    return stream;
}

// A grey ramp with an entry for every index of the depth, 256 at 8 bits, so no pixel value can
// fall outside it.
std::vector<Pixel> fullTable(int bits) {
    std::vector<Pixel> table;
    for (int i = 0; i < (1 << bits); ++i)
        table.push_back(rgb(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
    return table;
}

// The header of a side x side picture whose pixels the sparse file supplies; the file may be
// larger still.
HostileBmp onSparse(std::string name, const BmpForm& form, int side, bool readWhole,
                    std::uint64_t fileSize = 0) {
    const std::vector<std::uint8_t> header = claiming(form, side, form.topDown ? -side : side, {});
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 gives 12 bytes.
    const std::uint64_t rowSize =
        (std::uint64_t(side) * std::uint64_t(form.bitsPerPixel) + 31) / 32 * 4;
    // The body is empty, so header.size() is also where the pixels start. The default fileSize of
    // 0 loses to pixelsEnd below, which ends the file exactly at its last row.
    const std::uint64_t pixelsEnd = header.size() + rowSize * std::uint64_t(side);
    return {std::move(name),   header,   std::max(fileSize, pixelsEnd), readWhole,
            Verdict::Accepted, pixelsEnd};
}

} // namespace

std::vector<HostileBmp> hostileBmps() {
    // The verdicts go by pixel count: 8,000,000 x 8 is 64,000,000, below the 67,108,864 of 8192 x
    // 8192, while 8193 x 8192 is above it.
    const int side = kLargestSide;
    const std::vector<std::uint8_t> endOfBitmap = {0, 1};
    // Shorter than one row at any depth used: even at 1 bit, 8192 pixels take 1024 bytes.
    const std::vector<std::uint8_t> aFewBytes = {1, 2, 3};
    const BmpMasks k565{0xF800, 0x07E0, 0x001F, 0};
    // After the climb, {3, 7} is a run of index 7, outside the two colours, and {0, 200, 0x11}
    // promises 200 four-bit literals, 100 bytes, but supplies one.
    return {
        {"Rle8EightMillionWideEndsAtOnce", claiming(rle(8), 8'000'000, 8, endOfBitmap), 0, true,
         Verdict::Accepted},
        {"Rle8EightMillionWideEmptyStream", claiming(rle(8), 8'000'000, 8, {}), 0, true,
         Verdict::ReadError},
        {"Rle4EightMillionWideEndsAtOnce", claiming(rle(4), 8'000'000, 8, endOfBitmap), 0, true,
         Verdict::Accepted},
        {"Rle8LargestEndsAtOnce", claiming(rle(8), side, side, endOfBitmap), 0, true,
         Verdict::Accepted},
        {"Rle8LargestClimbsToATopRun",
         claiming(rle(8), side, side, climbThen(side, {255, 1, 0, 1})), 0, true, Verdict::Accepted},
        {"Rle4LargestClimbsToATopLiteral",
         claiming(rle(4), side, side, climbThen(side, {0, 4, 0x10, 0x01, 0, 1})), 0, true,
         Verdict::Accepted},
        {"Rle8LargestBadIndexAtTheTop", claiming(rle(8), side, side, climbThen(side, {3, 7, 0, 1})),
         0, true, Verdict::Invalid},
        {"Rle4LargestLiteralCut", claiming(rle(4), side, side, climbThen(side, {0, 200, 0x11})), 0,
         true, Verdict::ReadError},
        {"Rle8AboveTheLimit", claiming(rle(8), side + 1, side, endOfBitmap), 0, true,
         Verdict::NoMemory},
        {"Rgb1LargestShortBody", claiming(BmpForm(1), side, side, aFewBytes), 0, false,
         Verdict::ReadError},
        {"Rgb8LargestShortBody", claiming(BmpForm(8).colours(fullTable(8)), side, side, aFewBytes),
         0, false, Verdict::ReadError},
        {"Rgb24LargestShortBody", claiming(BmpForm(24), side, side, aFewBytes), 0, false,
         Verdict::ReadError},
        {"Rgb32TopDownLargestShortBody", claiming(BmpForm(32), side, -side, aFewBytes), 0, false,
         Verdict::ReadError},
        {"BitFields16LargestShortBody",
         claiming(BmpForm(16).bitFields(k565), side, side, aFewBytes), 0, false,
         Verdict::ReadError},
        {"BitFields32LargestShortBody",
         claiming(BmpForm(32).bitFields({0xFF, 0xFF00, 0xFF0000, 0}), side, side, aFewBytes), 0,
         false, Verdict::ReadError},
        {"Rgb24AboveTheLimit", claiming(BmpForm(24), side + 1, side, aFewBytes), 0, false,
         Verdict::NoMemory},
        onSparse("Rgb32Side2048", BmpForm(32), 2048, false),
        onSparse("Rgb32Side2048InHalfAGigabyte", BmpForm(32), 2048, false, 500'000'000),
        onSparse("Pal8Side2048FullTable", BmpForm(8).colours(fullTable(8)), 2048, false),
        onSparse("Pal8Side2048ShortTable", BmpForm(8).colours(kTwoColours), 2048, true),
        onSparse("Rgb24TopDownSide4096", BmpForm(24).topDownRows(), 4096, false),
        onSparse("Rgb24Side2048InFourGigabytes", BmpForm(24), 2048, false, 4ull << 30),
        onSparse("Pal8Side2048ShortTableInFourGigabytes", BmpForm(8).colours(kTwoColours), 2048,
                 true, 4ull << 30),
        onSparse("BitFields16Largest", BmpForm(16).bitFields(k565), side, false),
        onSparse("Rgb32Largest", BmpForm(32), side, false),
    };
}

} // namespace glyphora::test
