#include "graphics/bmp_reader_layout.h"

#include "core/errors.h"
#include "graphics/bmp_cursor.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace glyphora::graphics::bmp {
namespace {

// No scanner or printer works at more than 1,000,000 pixels per metre (about 25,400 dots per
// inch); a header that claims such a density is corrupt.
constexpr std::int64_t kMaxPixelsPerMetre = 1'000'000;

constexpr std::uint16_t kSignatureBM = 0x4D42; // "BM", read little-endian
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12; // OS/2: 16-bit sizes, 3-byte colour entries
constexpr std::uint32_t kInfoHeaderSize = 40; // masks, when used, follow the header
constexpr std::uint32_t kV2HeaderSize = 52;   // red, green and blue masks in the header
constexpr std::uint32_t kV3HeaderSize = 56;   // and the alpha mask
constexpr std::uint32_t kV4HeaderSize = 108;  // and the colour space
constexpr std::uint32_t kV5HeaderSize = 124;  // and the rendering intent and profile

constexpr std::uint32_t kRgb16BitMasks[kMaskCount] = {0x7C00, 0x03E0, 0x001F};
constexpr std::uint32_t kRgb32BitMasks[kMaskCount] = {0x00FF0000, 0x0000FF00, 0x000000FF};

struct FileHeader {
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
};

// The info header's fields as stored, widened so that the checks need no casts.
struct InfoHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kCompressionRgb;
    std::uint32_t imageSize = 0;
    std::int64_t xPixelsPerMetre = 0;
    std::int64_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[kMaskCount] = {};

    std::uint64_t rows() const { return std::uint64_t(height < 0 ? -height : height); }
    std::uint64_t maxColours() const { return std::uint64_t(1) << bitCount; }
};

bool isKnownHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kV2HeaderSize ||
           size == kV3HeaderSize || size == kV4HeaderSize || size == kV5HeaderSize;
}

bool isValidBitCount(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool compressionFits(std::uint32_t compression, std::uint32_t bits) {
    switch (compression) {
    case kCompressionRgb:
        return true;
    case kCompressionRle8:
        return bits == 8;
    case kCompressionRle4:
        return bits == 4;
    case kCompressionBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

bool isRle(std::uint32_t compression) {
    return compression == kCompressionRle8 || compression == kCompressionRle4;
}

// A channel mask must select one run of bits inside the pixel.
bool isValidMask(std::uint32_t mask, std::uint32_t bits) {
    if (mask == 0 || (bits == 16 && mask > 0xFFFF))
        return false;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

FileHeader readFileHeader(ByteCursor& in) {
    const std::uint16_t signature = in.u16();
    FileHeader file;
    file.fileSize = in.u32();
    in.u16(); // reserved 1
    in.u16(); // reserved 2
    file.pixelOffset = in.u32();
    if (signature != kSignatureBM)
        throw EInvalidGraphic();
    return file;
}

InfoHeader readInfoHeader(ByteCursor& in) {
    InfoHeader info;
    info.headerSize = in.u32();
    if (!isKnownHeaderSize(info.headerSize))
        throw EInvalidGraphic();
    if (info.headerSize == kCoreHeaderSize) {
        info.width = in.u16();
        info.height = in.u16();
        info.planes = in.u16();
        info.bitCount = in.u16();
        return info;
    }
    info.width = in.i32();
    info.height = in.i32();
    info.planes = in.u16();
    info.bitCount = in.u16();
    info.compression = in.u32();
    info.imageSize = in.u32();
    info.xPixelsPerMetre = in.i32();
    info.yPixelsPerMetre = in.i32();
    info.coloursUsed = in.u32();
    in.u32(); // important colours
    if (info.headerSize >= kV2HeaderSize)
        for (std::uint32_t& mask : info.masks)
            mask = in.u32();
    // The alpha mask, colour space and profile fields play no part in drawing.
    in.skip(kFileHeaderSize + info.headerSize - in.position());
    return info;
}

void validate(const InfoHeader& info) {
    if (info.planes != 1 || !isValidBitCount(info.bitCount) ||
        !compressionFits(info.compression, info.bitCount))
        throw EInvalidGraphic();
    if (info.width <= 0 || info.height == 0)
        throw EInvalidGraphic();
    if (info.height < 0 && isRle(info.compression))
        throw EInvalidGraphic();
    for (std::int64_t density : {info.xPixelsPerMetre, info.yPixelsPerMetre})
        if (density > kMaxPixelsPerMetre || density < -kMaxPixelsPerMetre)
            throw EInvalidGraphic();
    if (info.coloursUsed > info.maxColours())
        throw EInvalidGraphic();
}

// Bit fields after a 40-byte header are read here; a depth without them takes its default.
void readMasks(ByteCursor& in, InfoHeader& info) {
    std::uint32_t* masks = info.masks;
    if (info.compression == kCompressionBitFields) {
        if (info.headerSize == kInfoHeaderSize)
            for (std::size_t i = 0; i < kMaskCount; ++i)
                masks[i] = in.u32();
        for (std::size_t i = 0; i < kMaskCount; ++i)
            if (!isValidMask(masks[i], info.bitCount))
                throw EInvalidGraphic();
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            throw EInvalidGraphic();
    } else if (info.bitCount == 16) {
        std::memcpy(masks, kRgb16BitMasks, sizeof info.masks);
    } else if (info.bitCount == 32) {
        std::memcpy(masks, kRgb32BitMasks, sizeof info.masks);
    }
}

// Above 8 bits per pixel a colour table is only a hint for palette displays: it must be in the
// file but is never read, so it may lie past the head. Returns where the table ends.
std::uint64_t readColourTable(ByteCursor& in, const InfoHeader& info, std::uint64_t fileSize,
                              Layout& layout) {
    const std::uint64_t entrySize = info.headerSize == kCoreHeaderSize ? 3 : 4;
    if (info.bitCount > 8) {
        const std::uint64_t tableSize = std::uint64_t(info.coloursUsed) * entrySize;
        if (tableSize > fileSize - in.position())
            throw EReadError();
        return in.position() + tableSize;
    }
    const std::uint64_t entries = info.coloursUsed == 0 ? info.maxColours() : info.coloursUsed;
    const std::span<const std::uint8_t> table = in.take(entries * entrySize);
    layout.paletteSize = std::uint32_t(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = table.data() + i * entrySize;
        layout.palette[i] = rgb(entry[2], entry[1], entry[0]);
    }
    return in.position();
}

// Fields that promise more data than the file holds mark a file cut short.
void locatePixels(const FileHeader& file, const InfoHeader& info, std::uint64_t dataEnd,
                  std::uint64_t fileSize, Layout& layout) {
    if (file.fileSize > fileSize)
        throw EReadError();
    const std::uint64_t start = file.pixelOffset != 0 ? file.pixelOffset : dataEnd;
    if (start > fileSize)
        throw EReadError();
    const std::uint64_t available = fileSize - start;
    if (info.imageSize > available)
        throw EReadError();
    layout.pixelStart = start;
    if (isRle(info.compression)) {
        layout.pixelBytes = info.imageSize != 0 ? info.imageSize : available;
        return;
    }
    layout.rowSize = (std::uint64_t(info.width) * info.bitCount + 31) / 32 * 4;
    layout.pixelBytes = layout.rowSize * info.rows();
    if (layout.pixelBytes > available)
        throw EReadError();
}

} // namespace

Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    ByteCursor in(head.first(std::size_t(std::min<std::uint64_t>(head.size(), fileSize))));
    const FileHeader file = readFileHeader(in);
    InfoHeader info = readInfoHeader(in);
    validate(info);
    readMasks(in, info);
    if (file.pixelOffset != 0 && file.pixelOffset < in.position())
        throw EInvalidGraphic();

    Layout layout;
    const std::uint64_t headersEnd = readColourTable(in, info, fileSize, layout);
    if (std::uint64_t(info.width) * info.rows() > kMaxDecodedPixels)
        throw EOSError::notEnoughMemory();
    locatePixels(file, info, headersEnd, fileSize, layout);

    layout.width = int(info.width);
    layout.height = int(info.rows());
    layout.topDown = info.height < 0;
    layout.bitsPerPixel = info.bitCount;
    layout.compression = info.compression;
    std::memcpy(layout.masks, info.masks, sizeof layout.masks);
    return layout;
}

} // namespace glyphora::graphics::bmp
