// A BMP writer for tests. It writes every form the reader takes (core, 40-, 52-, 56-, 108- and
// 124-byte headers; 1 to 32 bits per pixel; colour tables, bit fields, RLE8 and RLE4; rows
// bottom-up or top-down) from a picture and a few choices, and names every header field so that
// a test can change any of them to make a broken file.
//
//   auto bytes = writeBmp(picture, BmpForm(8).compressed(BmpCompression::Rle8));
//   BmpFile file = makeBmpFile(picture, BmpForm(32).header(108));
//   file.planes = 2;
//   auto broken = file.bytes();
#pragma once

#include "graphics/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glyphora::test {

enum class BmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct BmpMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
};

// The form of file to write: BmpForm(8).compressed(BmpCompression::Rle8).header(108).
struct BmpForm {
    explicit BmpForm(int bits = 24) : bitsPerPixel(bits) {}
    BmpForm& header(std::uint32_t size) {
        headerSize = size;
        return *this;
    }
    BmpForm& compressed(BmpCompression c) {
        compression = c;
        return *this;
    }
    BmpForm& bitFields(const BmpMasks& m) {
        compression = BmpCompression::BitFields;
        masks = m;
        return *this;
    }
    BmpForm& topDownRows() {
        topDown = true;
        return *this;
    }
    BmpForm& colours(std::vector<graphics::Pixel> table) {
        palette = std::move(table);
        return *this;
    }

    int bitsPerPixel;              // 1, 4, 8, 16, 24 or 32
    std::uint32_t headerSize = 40; // 12 (OS/2 core), 40, 52, 56, 108 or 124
    BmpCompression compression = BmpCompression::Rgb;
    bool topDown = false;
    // Channel masks at 16 and 32 bits, used with bit fields; all zero stands for the depth's
    // default, 5-5-5 or 8-8-8.
    BmpMasks masks;
    // The colour table at 8 bits or fewer. Empty takes the picture's colours in order of first
    // appearance, top row first. Colours are matched on red, green and blue.
    std::vector<graphics::Pixel> palette;
};

// Every field of a BMP file by name, then the blocks that follow the headers, written in this
// order by bytes().
struct BmpFile {
    // File header.
    std::uint16_t signature = 0x4D42; // "BM"
    std::uint32_t fileSize = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t pixelOffset = 0;
    // Info header. A core header (headerSize 12) holds only width, height, planes and bit
    // count, as 16-bit fields. Other sizes write the 124-byte layout cut or zero-padded to
    // headerSize.
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative for rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 2835;
    std::int32_t yPixelsPerMetre = 2835;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
    BmpMasks masks; // inside the header from 52 bytes on, alpha from 56
    // The three colour masks after a 40-byte header, as bit fields put them.
    bool masksAfterHeader = false;
    // 3 bytes an entry after a core header, 4 after any other.
    std::vector<graphics::Pixel> colourTable;
    // Bytes between the colour table and the pixels.
    std::vector<std::uint8_t> gap;
    // The stored rows, or the RLE stream.
    std::vector<std::uint8_t> pixelData;

    // Where each part ends in bytes(), for cutting a file short there.
    std::size_t fileHeaderEnd() const { return 14; }
    std::size_t infoHeaderEnd() const;
    std::size_t masksEnd() const;
    std::size_t colourTableEnd() const;
    std::size_t pixelDataStart() const { return colourTableEnd() + gap.size(); }

    // Sets fileSize, pixelOffset and (past a core header) imageSize to match the blocks.
    void fitSizes();
    std::vector<std::uint8_t> bytes() const;
};

// The file for picture in the given form, its sizes fitted. Throws std::invalid_argument when
// the picture has more colours than the depth or the palette holds.
BmpFile makeBmpFile(const graphics::Bitmap& picture, const BmpForm& form);
std::vector<std::uint8_t> writeBmp(const graphics::Bitmap& picture, const BmpForm& form);

// Run-length codes palette indices, one per pixel with the top row first, as the RLE8 (8 bits)
// or RLE4 (4 bits) stream of a bottom-up file: repeats as runs, the rest as literal groups, an
// end of line after every row and an end of bitmap last.
std::vector<std::uint8_t> rleEncode(const std::vector<std::uint8_t>& indices, int width, int height,
                                    int bitsPerPixel);

// A picture of width x height whose pixel (x, y) is colour(x, y).
template <class Colour> graphics::Bitmap makePicture(int width, int height, Colour colour) {
    graphics::Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.pixels.push_back(colour(x, y));
    return b;
}

} // namespace glyphora::test
