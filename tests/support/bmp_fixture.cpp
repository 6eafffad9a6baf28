/*
 * Builds BMP files in memory from a picture, for tests that decode them. makeBmpFile turns a
 * Bitmap and a BmpForm into a BmpFile: it settles the masks, maps pixels to palette indices at 8
 * bits or less, packs the rows or hands the indices to rleEncode, and lets fitSizes fill in the
 * offset and sizes last. BmpFile::bytes then writes the fields as they stand, without recomputing
 * them, so a field changed between the two steps reaches the output unchanged.
 */
#include "support/bmp_fixture.h"

#include "support/byte_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace glyphora::test {
namespace {

using graphics::Bitmap;
using graphics::ByteWriter;
using graphics::kRgbMask;
using graphics::Pixel;

// This header has 16-bit dimensions and no fields for compression, image size or colour count, and
// its colour table takes three bytes an entry instead of four.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourSpaceSrgb = 0x73524742; // 'sRGB'

// Five bits a channel at 16 bits, eight at other depths; only the 16- and 32-bit rows are packed
// with them.
BmpMasks defaultMasks(int bitsPerPixel) {
    if (bitsPerPixel == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
}

// Alpha is not looked at, so masks that set alpha alone count as none and give way to the
// defaults.
bool noMasks(const BmpMasks& m) {
    return m.red == 0 && m.green == 0 && m.blue == 0;
}

// An 8-bit channel value put into mask, rounded to the nearest level the mask can hold.
std::uint32_t packChannel(std::uint32_t value, std::uint32_t mask) {
    // Without this return, countr_zero would give 32 for an empty mask, and shifting a 32-bit
    // value that far is undefined.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    // The highest level the mask holds, provided its bits are contiguous. For mask 0x7C00 the
    // shift is 10 and top is 31, so value 128 gives (128 * 31 + 127) / 255 = 16, stored as 0x4000.
    // The product is 64 bits wide because a wide mask would overflow 32.
    const std::uint64_t top = mask >> shift;
    return std::uint32_t((std::uint64_t(value) * top + 127) / 255) << shift;
}

// Colours in order of first appearance. The bits outside kRgbMask are set before comparing, so
// pixels that differ only there share an entry.
std::vector<Pixel> pictureColours(const Bitmap& picture) {
    std::vector<Pixel> colours;
    for (Pixel p : picture.pixels)
        if (std::find(colours.begin(), colours.end(), p | ~kRgbMask) == colours.end())
            colours.push_back(p | ~kRgbMask);
    return colours;
}

// The first of duplicate entries wins. The cast loses nothing, since makeBmpFile refuses a palette
// of more than 256 entries before calling this.
std::uint8_t indexOf(const std::vector<Pixel>& palette, Pixel p) {
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (((palette[i] ^ p) & kRgbMask) == 0)
            return std::uint8_t(i);
    throw std::invalid_argument("picture colour missing from the palette");
}

// The count must be 1 to 255, as a leading 0 marks an escape. In RLE4 the two nibbles alternate
// along the run, so both carry the same index.
void putRun(std::vector<std::uint8_t>& out, int count, std::uint8_t index, bool rle4) {
    out.push_back(std::uint8_t(count));
    out.push_back(rle4 ? std::uint8_t(index << 4 | index) : index);
}

// The count must be at least 3: after a 0 byte, the values 0, 1 and 2 mean end of line, end of
// bitmap and a position jump. In RLE4 the indices 1 2 3 4 5 become 00 05 12 34 50 00.
void putLiteral(std::vector<std::uint8_t>& out, const std::uint8_t* indices, int count, bool rle4) {
    out.push_back(0);
    out.push_back(std::uint8_t(count));
    std::size_t bytes = 0;
    if (rle4) {
        for (int i = 0; i < count; i += 2, ++bytes)
            out.push_back(std::uint8_t(indices[i] << 4 | (i + 1 < count ? indices[i + 1] : 0)));
    } else {
        out.insert(out.end(), indices, indices + count);
        bytes = std::size_t(count);
    }
    // Literal data is padded to a 16-bit boundary; the count does not include the padding.
    if (bytes & 1)
        out.push_back(0);
}

} // namespace

std::size_t BmpFile::infoHeaderEnd() const {
    return fileHeaderEnd() + headerSize;
}

std::size_t BmpFile::masksEnd() const {
    return infoHeaderEnd() + (masksAfterHeader ? 12 : 0);
}

std::size_t BmpFile::colourTableEnd() const {
    return masksEnd() + colourTable.size() * (headerSize == kCoreHeaderSize ? 3 : 4);
}

// Call this once the header size, masks, colour table and pixel data are final, because the offset
// and sizes are derived from them.
void BmpFile::fitSizes() {
    pixelOffset = std::uint32_t(pixelDataStart());
    fileSize = std::uint32_t(pixelOffset + pixelData.size());
    if (headerSize != kCoreHeaderSize)
        imageSize = std::uint32_t(pixelData.size());
}

std::vector<std::uint8_t> BmpFile::bytes() const {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.u16(signature);
    out.u32(fileSize);
    out.u16(reserved1);
    out.u16(reserved2);
    out.u32(pixelOffset);

    // The longest layout, 124 bytes, is written in full and then cut to headerSize, so each
    // shorter header is a prefix of it: 40 bytes end after coloursImportant, 56 after the alpha
    // mask. A larger headerSize is filled up with zeros.
    std::vector<std::uint8_t> header;
    ByteWriter h(header);
    h.u32(headerSize);
    if (headerSize == kCoreHeaderSize) {
        h.u16(std::uint16_t(width));
        h.u16(std::uint16_t(height));
        h.u16(planes);
        h.u16(bitCount);
    } else {
        h.i32(width);
        h.i32(height);
        h.u16(planes);
        h.u16(bitCount);
        h.u32(compression);
        h.u32(imageSize);
        h.i32(xPixelsPerMetre);
        h.i32(yPixelsPerMetre);
        h.u32(coloursUsed);
        h.u32(coloursImportant);
        h.u32(masks.red); // 52-byte header on
        h.u32(masks.green);
        h.u32(masks.blue);
        h.u32(masks.alpha);      // 56-byte header on
        h.u32(kColourSpaceSrgb); // 108-byte header on
        h.zeros(36);             // colour space end points
        h.zeros(12);             // red, green and blue gamma
        h.u32(4);                // 124-byte header: rendering intent (pictures)
        h.u32(0);                // profile data
        h.u32(0);                // profile size
        h.u32(0);                // reserved
    }
    header.resize(headerSize);
    bytes.insert(bytes.end(), header.begin(), header.end());

    if (masksAfterHeader) {
        out.u32(masks.red);
        out.u32(masks.green);
        out.u32(masks.blue);
    }
    for (Pixel p : colourTable) {
        // Blue comes first in the file and sits in the low byte of a Pixel.
        out.u8(std::uint8_t(p));
        out.u8(std::uint8_t(p >> 8));
        out.u8(std::uint8_t(p >> 16));
        if (headerSize != kCoreHeaderSize)
            out.u8(0);
    }
    bytes.insert(bytes.end(), gap.begin(), gap.end());
    bytes.insert(bytes.end(), pixelData.begin(), pixelData.end());
    return bytes;
}

std::vector<std::uint8_t> rleEncode(const std::vector<std::uint8_t>& indices, int width, int height,
                                    int bitsPerPixel) {
    const bool rle4 = bitsPerPixel == 4;
    std::vector<std::uint8_t> out;
    // Indices come top row first, while the encoded rows start from the bottom. In RLE8 a row 5 5
    // 5 5 7 8 becomes 04 05 01 07 01 08 00 00.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = indices.data() + std::size_t(y) * std::size_t(width);
        auto runAt = [&](int x) {
            int n = 1;
            while (x + n < width && n < 255 && row[x + n] == row[x])
                ++n;
            return n;
        };
        int x = 0;
        while (x < width) {
            const int run = runAt(x);
            if (run >= 3) {
                putRun(out, run, row[x], rle4);
                x += run;
                continue;
            }
            int n = 0;
            // The literal stretch ends where a run of three or more begins. Its first pixel
            // already failed that test, so n is at least 1 and the outer loop advances.
            while (x + n < width && n < 255 && runAt(x + n) < 3)
                ++n;
            if (n >= 3) {
                putLiteral(out, row + x, n, rle4);
            } else {
                // One or two pixels are too few for a literal, so each becomes a run of one.
                for (int i = 0; i < n; ++i)
                    putRun(out, 1, row[x + i], rle4);
            }
            x += n;
        }
        out.push_back(0); // end of line
        out.push_back(0);
    }
    out.push_back(0); // end of bitmap
    out.push_back(1);
    return out;
}

BmpFile makeBmpFile(const Bitmap& picture, const BmpForm& form) {
    const int bits = form.bitsPerPixel;
    BmpFile file;
    file.headerSize = form.headerSize;
    file.width = picture.width;
    // A negative height tells the reader that the top row comes first.
    file.height = form.topDown ? -picture.height : picture.height;
    file.bitCount = std::uint16_t(bits);
    file.compression = std::uint32_t(form.compression);

    const bool bitFields = form.compression == BmpCompression::BitFields;
    const BmpMasks masks = bitFields && !noMasks(form.masks) ? form.masks : defaultMasks(bits);
    if (bitFields) {
        file.masks = masks;
        // A 40-byte header has no room for masks, so they follow it; longer ones hold them inside.
        file.masksAfterHeader = form.headerSize == kInfoHeaderSize;
    }

    std::vector<std::uint8_t> indices;
    if (bits <= 8) {
        file.colourTable = form.palette.empty() ? pictureColours(picture) : form.palette;
        // This has to precede the resize below, which would silently cut a palette that is too
        // long.
        if (file.colourTable.size() > (std::size_t(1) << bits))
            throw std::invalid_argument("more colours than the depth holds");
        indices.reserve(picture.pixels.size());
        for (Pixel p : picture.pixels)
            indices.push_back(indexOf(file.colourTable, p));
        // With no colour count in the header, a reader expects the full table: three colours at 4
        // bits grow to 16 entries here, while other headers record coloursUsed as 3.
        if (form.headerSize == kCoreHeaderSize)
            file.colourTable.resize(std::size_t(1) << bits, graphics::kOpaque);
        else
            file.coloursUsed = std::uint32_t(file.colourTable.size());
    }

    if (form.compression == BmpCompression::Rle8 || form.compression == BmpCompression::Rle4) {
        file.pixelData = rleEncode(indices, picture.width, picture.height, bits);
        file.fitSizes();
        return file;
    }

    // Rows are rounded up to a multiple of four bytes: five pixels at 24 bits are 120 bits, hence
    // 16 bytes. The spare bytes stay zero.
    const std::size_t rowSize = (std::size_t(picture.width) * std::size_t(bits) + 31) / 32 * 4;
    for (int i = 0; i < picture.height; ++i) {
        const int y = form.topDown ? i : picture.height - 1 - i;
        std::vector<std::uint8_t> row(rowSize, 0);
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            const Pixel p = picture.pixels[at];
            const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            switch (bits) {
            case 1:
                // The leftmost pixel takes the highest bit, and at 4 bits the high nibble.
                row[std::size_t(x) / 8] |= std::uint8_t(indices[at] << (7 - x % 8));
                break;
            case 4:
                row[std::size_t(x) / 2] |= std::uint8_t(indices[at] << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[std::size_t(x)] = indices[at];
                break;
            case 24:
                row[3 * std::size_t(x)] = std::uint8_t(b);
                row[3 * std::size_t(x) + 1] = std::uint8_t(g);
                row[3 * std::size_t(x) + 2] = std::uint8_t(r);
                break;
            default: {
                // Alpha is not packed, so bits under an alpha mask stay zero.
                const std::uint32_t v = packChannel(r, masks.red) | packChannel(g, masks.green) |
                                        packChannel(b, masks.blue);
                // Low byte first, two bytes at 16 bits and four at 32.
                for (int k = 0; k < bits / 8; ++k)
                    row[std::size_t(x) * std::size_t(bits / 8) + std::size_t(k)] =
                        std::uint8_t(v >> (8 * k));
                break;
            }
            }
        }
        file.pixelData.insert(file.pixelData.end(), row.begin(), row.end());
    }
    file.fitSizes();
    return file;
}

std::vector<std::uint8_t> writeBmp(const Bitmap& picture, const BmpForm& form) {
    return makeBmpFile(picture, form).bytes();
}

} // namespace glyphora::test
