#include "graphics/bmp_reader.h"

#include "core/errors.h"
#include "graphics/bmp_cursor.h"
#include "graphics/scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

// The largest picture the reader holds, counted in decoded 32-bit pixels: 256 MiB, a picture of
// 8192 x 8192. A header that asks for more is refused the way the system refuses to create the
// bitmap, before anything is allocated; the same limit holds for the stretched result.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(256) << 20;
constexpr std::uint64_t kMaxDecodedPixels = kMaxDecodedBytes / sizeof(Pixel);
// The largest file that loadBmpFile reads into memory: 512 MiB. A picture within the limit
// above needs at most about half of that; the rest would be gaps and trailing data.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(512) << 20;
// No scanner or printer works at more than 1,000,000 pixels per metre (about 25,400 dots per
// inch); a header that claims such a density is corrupt.
constexpr std::int64_t kMaxPixelsPerMetre = 1'000'000;

constexpr std::uint16_t kSignatureBM = 0x4D42; // "BM", read little-endian
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12; // OS/2: 16-bit sizes, 3-byte colour entries
constexpr std::uint32_t kInfoHeaderSize = 40; // masks, when used, follow the header
constexpr std::uint32_t kV2HeaderSize = 52;   // red, green and blue masks in the header
constexpr std::uint32_t kV3HeaderSize = 56;   // and the alpha mask
constexpr std::uint32_t kV4HeaderSize = 108;  // and the colour space
constexpr std::uint32_t kV5HeaderSize = 124;  // and the rendering intent and profile
constexpr std::size_t kMaskCount = 3;         // red, green, blue; alpha is never read

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;

constexpr std::uint32_t kRgb16BitMasks[kMaskCount] = {0x7C00, 0x03E0, 0x001F};
constexpr std::uint32_t kRgb32BitMasks[kMaskCount] = {0x00FF0000, 0x0000FF00, 0x000000FF};

constexpr Pixel kWhite = kOpaque | kRgbMask;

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

// Everything the headers say about the pixels, validated.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kCompressionRgb;
    // Entries past paletteSize stay 0, without the opaque bits, which is how a pixel that uses
    // an index outside the colour table is caught after conversion.
    std::array<Pixel, 256> palette{};
    std::uint32_t paletteSize = 0;
    std::uint32_t masks[kMaskCount] = {};
    // The stored rows, or the RLE stream.
    std::span<const std::uint8_t> pixels;
    std::size_t rowSize = 0;
};

// Reads the headers in file order, so that a file cut short is reported where it ends, and
// checks each field before anything depends on it.
Layout readLayout(std::span<const std::uint8_t> data) {
    ByteCursor in(data);

    const std::uint16_t signature = in.u16();
    const std::uint32_t fileSize = in.u32();
    in.u16(); // reserved 1
    in.u16(); // reserved 2
    const std::uint32_t pixelOffset = in.u32();
    if (signature != kSignatureBM)
        throw EInvalidGraphic();

    const std::uint32_t headerSize = in.u32();
    if (!isKnownHeaderSize(headerSize))
        throw EInvalidGraphic();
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
    if (headerSize == kCoreHeaderSize) {
        width = in.u16();
        height = in.u16();
        planes = in.u16();
        bitCount = in.u16();
    } else {
        width = in.i32();
        height = in.i32();
        planes = in.u16();
        bitCount = in.u16();
        compression = in.u32();
        imageSize = in.u32();
        xPixelsPerMetre = in.i32();
        yPixelsPerMetre = in.i32();
        coloursUsed = in.u32();
        in.u32(); // important colours
        if (headerSize >= kV2HeaderSize)
            for (std::uint32_t& mask : masks)
                mask = in.u32();
        // The alpha mask, colour space and profile fields play no part in drawing.
        in.skip(kFileHeaderSize + headerSize - in.position());
    }

    if (planes != 1 || !isValidBitCount(bitCount) || !compressionFits(compression, bitCount))
        throw EInvalidGraphic();
    if (width <= 0 || height == 0)
        throw EInvalidGraphic();
    const bool topDown = height < 0;
    if (topDown && isRle(compression))
        throw EInvalidGraphic();
    if (xPixelsPerMetre > kMaxPixelsPerMetre || xPixelsPerMetre < -kMaxPixelsPerMetre ||
        yPixelsPerMetre > kMaxPixelsPerMetre || yPixelsPerMetre < -kMaxPixelsPerMetre)
        throw EInvalidGraphic();
    const std::uint64_t maxColours = std::uint64_t(1) << bitCount;
    if (coloursUsed > maxColours)
        throw EInvalidGraphic();

    if (compression == kCompressionBitFields) {
        if (headerSize == kInfoHeaderSize)
            for (std::uint32_t& mask : masks)
                mask = in.u32();
        for (std::uint32_t mask : masks)
            if (!isValidMask(mask, bitCount))
                throw EInvalidGraphic();
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            throw EInvalidGraphic();
    } else if (bitCount == 16) {
        std::memcpy(masks, kRgb16BitMasks, sizeof masks);
    } else if (bitCount == 32) {
        std::memcpy(masks, kRgb32BitMasks, sizeof masks);
    }
    if (pixelOffset != 0 && pixelOffset < in.position())
        throw EInvalidGraphic();

    // Above 8 bits per pixel a colour table is only a hint for palette displays: skipped.
    const std::uint64_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
    const std::uint64_t entries = bitCount <= 8 && coloursUsed == 0 ? maxColours : coloursUsed;
    const std::span<const std::uint8_t> table = in.take(entries * entrySize);

    const std::uint64_t rows = std::uint64_t(topDown ? -height : height);
    if (std::uint64_t(width) * rows > kMaxDecodedPixels)
        throw EOSError::notEnoughMemory();

    // Fields that promise more data than the file holds mark a file cut short.
    if (fileSize > data.size())
        throw EReadError();
    const std::uint64_t start = pixelOffset != 0 ? pixelOffset : in.position();
    if (start > data.size())
        throw EReadError();
    const std::uint64_t available = data.size() - start;
    if (imageSize > available)
        throw EReadError();

    Layout layout;
    layout.width = int(width);
    layout.height = int(rows);
    layout.topDown = topDown;
    layout.bitsPerPixel = bitCount;
    layout.compression = compression;
    std::memcpy(layout.masks, masks, sizeof masks);
    if (bitCount <= 8) {
        layout.paletteSize = std::uint32_t(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* entry = table.data() + i * entrySize;
            layout.palette[i] = rgb(entry[2], entry[1], entry[0]);
        }
    }
    if (isRle(compression)) {
        const std::uint64_t streamSize = imageSize != 0 ? imageSize : available;
        layout.pixels = data.subspan(std::size_t(start), std::size_t(streamSize));
    } else {
        const std::uint64_t rowSize = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
        const std::uint64_t imageBytes = rowSize * rows;
        if (imageBytes > available)
            throw EReadError();
        layout.rowSize = std::size_t(rowSize);
        layout.pixels = data.subspan(std::size_t(start), std::size_t(imageBytes));
    }
    return layout;
}

// The system's answer to an allocation it cannot serve, as for a bitmap it refuses to create.
template <class T> std::vector<T> allocate(std::size_t count) {
    try {
        return std::vector<T>(count);
    } catch (const std::bad_alloc&) {
        throw EOSError::notEnoughMemory();
    }
}

// Stored rows seen from the top of the picture.
struct Rows {
    const std::uint8_t* base = nullptr;
    std::size_t rowSize = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;

    const std::uint8_t* row(int y) const {
        const int stored = topDown ? y : height - 1 - y;
        return base + std::size_t(stored) * rowSize;
    }
};

inline std::uint32_t load16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}
inline std::uint32_t load32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// One channel of a 16- or 32-bit pixel widened to 8 bits so that its full scale becomes 255:
// white at 5 bits is 255, not 248.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask)) {
        if (bits_ < 8) {
            const std::uint32_t top = (1u << bits_) - 1;
            for (std::uint32_t v = 0; v <= top; ++v)
                widen_[v] = std::uint8_t((v * 255 + top / 2) / top);
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return bits_ >= 8 ? value >> (bits_ - 8) : widen_[value];
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    std::array<std::uint8_t, 128> widen_{};
};

// Pixel fetchers: the colour of pixel x of one stored row.
struct Indexed1 {
    const Pixel* palette;
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
};
struct Indexed4 {
    const Pixel* palette;
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        return palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
    }
};
struct Indexed8 {
    const Pixel* palette;
    Pixel operator()(const std::uint8_t* row, std::size_t x) const { return palette[row[x]]; }
};
struct Rgb24 {
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        const std::uint8_t* p = row + 3 * x;
        return rgb(p[2], p[1], p[0]);
    }
};
struct Rgb32 {
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        return load32(row + 4 * x) | kOpaque;
    }
};
template <std::size_t Bytes> struct Masked {
    Channel red, green, blue;
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        const std::uint32_t v = Bytes == 2 ? load16(row + 2 * x) : load32(row + 4 * x);
        return kOpaque | (red(v) << 16) | (green(v) << 8) | blue(v);
    }
};

// Any pixel that came from outside the colour table has lost its opaque bits.
void requireOpaque(Pixel seen) {
    if ((seen & kOpaque) != kOpaque)
        throw EInvalidGraphic();
}

template <class Fetch> void convertAll(const Rows& rows, const Fetch& fetch, Pixel* out) {
    Pixel seen = ~Pixel(0);
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* src = rows.row(y);
        for (std::size_t x = 0; x < std::size_t(rows.width); ++x) {
            const Pixel p = fetch(src, x);
            out[x] = p;
            seen &= p;
        }
        out += rows.width;
    }
    requireOpaque(seen);
}

// 24-bit rows carry on with the next pixel's byte or the padding, so each pixel but the last of
// a row can be taken with one 4-byte load.
void convertAll(const Rows& rows, const Rgb24& fetch, Pixel* out) {
    const std::size_t last = std::size_t(rows.width) - 1;
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* src = rows.row(y);
        for (std::size_t x = 0; x < last; ++x)
            out[x] = load32(src + 3 * x) | kOpaque;
        out[last] = fetch(src, last);
        out += rows.width;
    }
}

template <class Fetch>
void convertSampled(const Rows& rows, const Fetch& fetch, const std::vector<int>& sourceRows,
                    const std::vector<int>& sourceColumns, Pixel* out) {
    const std::size_t width = sourceColumns.size();
    Pixel seen = ~Pixel(0);
    for (std::size_t y = 0; y < sourceRows.size(); ++y) {
        if (y > 0 && sourceRows[y] == sourceRows[y - 1]) {
            std::memcpy(out, out - width, width * sizeof(Pixel));
        } else {
            const std::uint8_t* src = rows.row(sourceRows[y]);
            for (std::size_t x = 0; x < width; ++x) {
                const Pixel p = fetch(src, std::size_t(sourceColumns[x]));
                out[x] = p;
                seen &= p;
            }
        }
        out += width;
    }
    requireOpaque(seen);
}

// Every index of every row against the colour table, for the pixels a stretch leaves out.
template <class Fetch> void checkAll(const Rows& rows, const Fetch& fetch) {
    Pixel seen = ~Pixel(0);
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* src = rows.row(y);
        for (std::size_t x = 0; x < std::size_t(rows.width); ++x)
            seen &= fetch(src, x);
    }
    requireOpaque(seen);
}

// RLE8 and RLE4 into one palette index per pixel, rows bottom first. Pixels that a delta or an
// early end of the bitmap skips keep index 0. A run or literal group may not pass the end of
// its row, nor a delta or end of line the last row; each turn takes at least two bytes of the
// stream, so the loop ends with it.
std::vector<std::uint8_t> decodeRle(const Layout& layout) {
    const std::size_t width = std::size_t(layout.width);
    const std::size_t height = std::size_t(layout.height);
    const bool rle4 = layout.compression == kCompressionRle4;
    std::vector<std::uint8_t> indices = allocate<std::uint8_t>(width * height);
    ByteCursor in(layout.pixels);
    std::size_t x = 0;
    std::size_t y = 0;
    auto put = [&](std::uint32_t index) {
        if (index >= layout.paletteSize)
            throw EInvalidGraphic();
        indices[y * width + x++] = std::uint8_t(index);
    };
    for (;;) {
        const std::uint32_t count = in.u8();
        const std::uint32_t value = in.u8();
        if (count > 0) {
            if (y >= height || count > width - x)
                throw EInvalidGraphic();
            for (std::uint32_t i = 0; i < count; ++i)
                put(rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) { // end of line
            if (y >= height)
                throw EInvalidGraphic();
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta: move right and up
            const std::size_t dx = in.u8();
            const std::size_t dy = in.u8();
            if (dx > width - x || dy > height - y)
                throw EInvalidGraphic();
            x += dx;
            y += dy;
        } else { // a literal group of value pixels, padded to a 16-bit boundary
            if (y >= height || value > width - x)
                throw EInvalidGraphic();
            const std::size_t bytes = rle4 ? (value + 1) / 2 : value;
            const std::span<const std::uint8_t> group = in.take(bytes);
            for (std::uint32_t i = 0; i < value; ++i)
                put(rle4 ? ((i & 1) ? group[i / 2] & 0x0F : group[i / 2] >> 4) : group[i]);
            if (bytes & 1)
                in.skip(1);
        }
    }
    return indices;
}

// Calls visit(rows, fetch) with the picture's rows and the fetcher for its pixel format,
// expanding an RLE stream first.
template <class Visit> void withRows(const Layout& layout, Visit&& visit) {
    if (isRle(layout.compression)) {
        const std::vector<std::uint8_t> indices = decodeRle(layout);
        const Rows rows{indices.data(), std::size_t(layout.width), layout.width, layout.height,
                        false};
        visit(rows, Indexed8{layout.palette.data()});
        return;
    }
    const Rows rows{layout.pixels.data(), layout.rowSize, layout.width, layout.height,
                    layout.topDown};
    const std::uint32_t* m = layout.masks;
    switch (layout.bitsPerPixel) {
    case 1:
        visit(rows, Indexed1{layout.palette.data()});
        break;
    case 4:
        visit(rows, Indexed4{layout.palette.data()});
        break;
    case 8:
        visit(rows, Indexed8{layout.palette.data()});
        break;
    case 16:
        visit(rows, Masked<2>{Channel(m[0]), Channel(m[1]), Channel(m[2])});
        break;
    case 24:
        visit(rows, Rgb24{});
        break;
    default:
        if (std::equal(m, m + kMaskCount, kRgb32BitMasks))
            visit(rows, Rgb32{});
        else
            visit(rows, Masked<4>{Channel(m[0]), Channel(m[1]), Channel(m[2])});
        break;
    }
}

// The bottom-left pixel of the picture as stored, or white at 1 bit per pixel.
template <class Fetch>
Pixel transparentColour(const Layout& layout, const Rows& rows, const Fetch& fetch) {
    if (layout.bitsPerPixel == 1)
        return kWhite;
    return fetch(rows.row(rows.height - 1), 0);
}

Bitmap newBitmap(int width, int height, int bitsPerPixel) {
    Bitmap out;
    out.width = width;
    out.height = height;
    out.bitsPerPixel = bitsPerPixel;
    out.pixels = allocate<Pixel>(std::size_t(width) * std::size_t(height));
    return out;
}

// An open file, closed on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> span() const { return {data.get(), size}; }
};

// The whole file in one read. Only a regular file can hold a picture: a folder or a device
// fails as a file that cannot be opened, and O_NONBLOCK keeps a named pipe from waiting for a
// writer before that is found out.
FileBytes readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw EFOpenError(path);
    const FileDescriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw EFOpenError(path);
    const std::uint64_t size = std::uint64_t(status.st_size);
    if (size > kMaxFileBytes)
        throw EOSError::notEnoughMemory();
    FileBytes bytes;
    try {
        bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(size));
    } catch (const std::bad_alloc&) {
        throw EOSError::notEnoughMemory();
    }
    // A file that shrinks meanwhile is decoded as far as it goes, and so refused as short.
    while (bytes.size < size) {
        const ssize_t got = ::read(file.get(), bytes.data.get() + bytes.size, size - bytes.size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError();
        if (got == 0)
            break;
        bytes.size += std::size_t(got);
    }
    return bytes;
}

} // namespace

Bitmap decodeBmp(std::span<const std::uint8_t> data) {
    if (data.empty())
        return Bitmap{};
    const Layout layout = readLayout(data);
    Bitmap out;
    // Allocated once an RLE stream has proved good, so that a few bytes of broken stream
    // cost no picture-sized allocation.
    withRows(layout, [&](const Rows& rows, const auto& fetch) {
        out = newBitmap(layout.width, layout.height, int(layout.bitsPerPixel));
        convertAll(rows, fetch, out.pixels.data());
        out.transparentColor = transparentColour(layout, rows, fetch);
    });
    return out;
}

Bitmap decodeBmpStretched(std::span<const std::uint8_t> data, int width, int height) {
    if (data.empty())
        return Bitmap{};
    const Layout layout = readLayout(data);
    const bool keep = width > 0 && height > 0;
    if (keep && std::uint64_t(width) * std::uint64_t(height) > kMaxDecodedPixels)
        throw EOSError::notEnoughMemory();
    Bitmap out;
    // An uncompressed picture whose colour table is short of the full 2^bits entries may use
    // an index outside it in a pixel that the stretch drops; it is refused all the same.
    const bool checkIndices = !isRle(layout.compression) && layout.bitsPerPixel <= 8 &&
                              layout.paletteSize < (1u << layout.bitsPerPixel);
    withRows(layout, [&](const Rows& rows, const auto& fetch) {
        if (checkIndices)
            checkAll(rows, fetch);
        out = newBitmap(keep ? width : 0, keep ? height : 0, int(layout.bitsPerPixel));
        if (keep)
            convertSampled(rows, fetch, stretchTable(rows.height, height),
                           stretchTable(rows.width, width), out.pixels.data());
        out.transparentColor = transparentColour(layout, rows, fetch);
    });
    return out;
}

Bitmap loadBmpFile(const std::string& path) {
    const FileBytes bytes = readWholeFile(path);
    return decodeBmp(bytes.span());
}

Bitmap loadBmpFileStretched(const std::string& path, int width, int height) {
    const FileBytes bytes = readWholeFile(path);
    return decodeBmpStretched(bytes.span(), width, height);
}

} // namespace glyphora::graphics
