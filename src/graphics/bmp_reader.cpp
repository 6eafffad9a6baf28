#include "graphics/bmp_reader.h"

#include "core/errors.h"
#include "graphics/bmp_reader_file.h"
#include "graphics/bmp_reader_layout.h"
#include "graphics/bmp_reader_pixels.h"
#include "graphics/bmp_reader_rle.h"
#include "graphics/scale.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace glyphora::graphics {
namespace {

using bmp::Layout;

// The most of a file that a load reads into memory: 512 MiB up to the end of the pixels. A
// picture within the reader's limit needs at most about half of that; the rest would be a gap
// before the pixels or a run-length stream padded without end.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(512) << 20;

constexpr Pixel kWhite = kOpaque | kRgbMask;

// The system's answer to an allocation it cannot serve, as for a bitmap it refuses to create.
template <class Make> auto orNoMemory(Make make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw EOSError::notEnoughMemory();
    }
}

Bitmap newBitmap(int width, int height, const Layout& layout, Pixel fill = 0) {
    Bitmap out;
    out.width = width;
    out.height = height;
    out.bitsPerPixel = int(layout.bitsPerPixel);
    out.pixels = orNoMemory(
        [&] { return std::vector<Pixel>(std::size_t(width) * std::size_t(height), fill); });
    return out;
}

void count(DecodeCost* cost, std::uint64_t pixels) {
    if (cost)
        cost->pixelsWritten += pixels;
}

// A stretch to width x height, or none when either is 0 or less: the result is then empty, but
// the file is still checked through and its transparent colour found.
struct Target {
    int width = 0;
    int height = 0;

    Target(int w, int h) {
        if (w <= 0 || h <= 0)
            return;
        if (std::uint64_t(w) * std::uint64_t(h) > bmp::kMaxDecodedPixels)
            throw EOSError::notEnoughMemory();
        width = w;
        height = h;
    }
};

// The stored rows that the rows of a stretched picture show, top first, and the bottom-left
// pixel's bytes, wherever they are held.
struct ShownRows {
    std::vector<const std::uint8_t*> rows;
    const std::uint8_t* bottomLeft = nullptr;
};

ShownRows rowsInMemory(const Layout& layout, const std::uint8_t* pixels,
                       const std::vector<int>& sourceRows) {
    ShownRows shown;
    shown.rows.reserve(sourceRows.size());
    for (int y : sourceRows)
        shown.rows.push_back(pixels + layout.rowOffset(y));
    shown.bottomLeft = pixels + layout.rowOffset(layout.height - 1);
    return shown;
}

// Converts the shown rows; a row that repeats the one above is copied rather than converted
// again, and a stretch to the picture's own width takes every pixel in order.
template <class Fetch>
void convertShownRows(const Layout& layout, const ShownRows& shown, const Fetch& fetch, Bitmap& out,
                      DecodeCost* cost) {
    const std::size_t width = std::size_t(out.width);
    const std::vector<int> columns =
        out.width == layout.width ? std::vector<int>{} : stretchTable(layout.width, out.width);
    Pixel* dst = out.pixels.data();
    Pixel seen = ~Pixel(0);
    for (std::size_t y = 0; y < shown.rows.size(); ++y, dst += width) {
        const std::uint8_t* src = shown.rows[y];
        if (y > 0 && src == shown.rows[y - 1])
            std::memcpy(dst, dst - width, width * sizeof(Pixel));
        else if (columns.empty())
            seen &= bmp::convertRow(src, fetch, width, dst);
        else
            seen &= bmp::convertColumns(src, fetch, columns.data(), width, dst);
    }
    bmp::requireOpaque(seen);
    count(cost, std::uint64_t(width) * shown.rows.size());
}

// The stored rows decoded into a picture of out's size (its pixels allocated already).
void decodeRows(const Layout& layout, const ShownRows& shown, Bitmap& out, DecodeCost* cost) {
    bmp::withFetch(layout, [&](const auto& fetch) {
        convertShownRows(layout, shown, fetch, out, cost);
        out.transparentColor = layout.bitsPerPixel == 1 ? kWhite : fetch(shown.bottomLeft, 0);
    });
}

// Each row appended to the picture as it is converted: the pixels are written once.
Bitmap decodeRowsWhole(const Layout& layout, const std::uint8_t* pixels) {
    Bitmap out;
    out.width = layout.width;
    out.height = layout.height;
    out.bitsPerPixel = int(layout.bitsPerPixel);
    bmp::withFetch(layout, [&](const auto& fetch) {
        if (layout.hasShortColourTable())
            bmp::checkEveryPixel(layout, pixels, fetch);
        orNoMemory([&] { out.pixels.reserve(std::size_t(out.width) * std::size_t(out.height)); });
        for (int y = 0; y < layout.height; ++y)
            bmp::appendRow(out.pixels, pixels + layout.rowOffset(y), fetch,
                           std::size_t(layout.width));
        const std::uint8_t* bottom = pixels + layout.rowOffset(layout.height - 1);
        out.transparentColor = layout.bitsPerPixel == 1 ? kWhite : fetch(bottom, 0);
    });
    return out;
}

template <bool Rle4>
Bitmap decodeRleWhole(const Layout& layout, std::span<const std::uint8_t> stream) {
    // Walked once to prove it good before a picture-sized allocation, then again to paint.
    bmp::NoPaint check;
    const std::uint32_t bottomLeft = bmp::walkRle<Rle4>(layout, stream, check);
    Bitmap out = newBitmap(layout.width, layout.height, layout, layout.palette[0]);
    bmp::WholePaint paint{layout.palette.data(), out.pixels.data(), std::size_t(layout.width),
                          std::size_t(layout.height)};
    bmp::walkRle<Rle4>(layout, stream, paint);
    out.transparentColor = layout.palette[bottomLeft];
    return out;
}

template <bool Rle4>
Bitmap decodeRleStretched(const Layout& layout, std::span<const std::uint8_t> stream,
                          const Target& target, DecodeCost* cost) {
    Bitmap out = newBitmap(target.width, target.height, layout, layout.palette[0]);
    const std::vector<int> rows = stretchTable(layout.height, target.height);
    const std::vector<int> columns = stretchTable(layout.width, target.width);
    bmp::SampledPaint paint(layout.palette.data(), layout.height, rows, columns, out.pixels.data());
    const std::uint32_t bottomLeft = bmp::walkRle<Rle4>(layout, stream, paint);
    const std::size_t width = std::size_t(target.width);
    for (std::size_t y = 1; y < rows.size(); ++y)
        if (rows[y] == rows[y - 1])
            std::memcpy(&out.pixels[y * width], &out.pixels[(y - 1) * width],
                        width * sizeof(Pixel));
    out.transparentColor = layout.palette[bottomLeft];
    count(cost, paint.pixelsWritten() + out.pixels.size());
    return out;
}

std::span<const std::uint8_t> pixelData(const Layout& layout, std::span<const std::uint8_t> data) {
    return data.subspan(std::size_t(layout.pixelStart), std::size_t(layout.pixelBytes));
}

// The file's bytes, from its start: all of it or its first part.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> span() const { return {data.get(), size}; }
};

// A file that shrinks meanwhile is decoded as far as it goes, and so refused as short.
FileBytes readHead(const PictureFile& file, std::uint64_t size, DecodeCost* cost) {
    FileBytes bytes;
    bytes.data = orNoMemory([&] { return std::make_unique_for_overwrite<std::uint8_t[]>(size); });
    bytes.size = file.readAt(0, {bytes.data.get(), std::size_t(size)});
    if (cost)
        cost->bytesRead += bytes.size;
    return bytes;
}

// Reads exactly out.size() bytes at offset: a file that has shrunk since it was opened is short.
void readExactly(const PictureFile& file, std::uint64_t offset, std::span<std::uint8_t> out,
                 DecodeCost* cost) {
    if (file.readAt(offset, out) != out.size())
        throw EReadError();
    if (cost)
        cost->bytesRead += out.size();
}

// The rows a stretch shows, read from the file: each run of neighbouring rows in one read, and
// the bottom-left pixel for the transparent colour.
struct RowsFromFile {
    std::vector<std::uint8_t> buffer;
    std::uint8_t bottomLeft[4] = {};
    ShownRows shown;
};

void readShownRows(const PictureFile& file, const Layout& layout,
                   const std::vector<int>& sourceRows, RowsFromFile& read, DecodeCost* cost) {
    std::vector<int> distinct(sourceRows);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::size_t rowSize = std::size_t(layout.rowSize);
    read.buffer = orNoMemory([&] { return std::vector<std::uint8_t>(distinct.size() * rowSize); });
    std::vector<const std::uint8_t*> where(distinct.size());
    for (std::size_t first = 0; first < distinct.size();) {
        std::size_t last = first;
        while (last + 1 < distinct.size() && distinct[last + 1] == distinct[last] + 1)
            ++last;
        // Rows first..last of the picture lie together in the file, in one order or the other.
        const std::uint64_t lowest =
            std::min(layout.rowOffset(distinct[first]), layout.rowOffset(distinct[last]));
        std::uint8_t* block = read.buffer.data() + first * rowSize;
        readExactly(file, layout.pixelStart + lowest, {block, (last - first + 1) * rowSize}, cost);
        for (std::size_t i = first; i <= last; ++i)
            where[i] = block + (layout.rowOffset(distinct[i]) - lowest);
        first = last + 1;
    }
    for (int y : sourceRows)
        read.shown.rows.push_back(where[std::size_t(
            std::lower_bound(distinct.begin(), distinct.end(), y) - distinct.begin())]);
}

Bitmap loadRowsStretched(const PictureFile& file, const Layout& layout, const Target& target,
                         DecodeCost* cost) {
    RowsFromFile read;
    readShownRows(file, layout, stretchTable(layout.height, target.height), read, cost);
    readExactly(file, layout.pixelStart + layout.rowOffset(layout.height - 1), read.bottomLeft,
                cost);
    read.shown.bottomLeft = read.bottomLeft;
    Bitmap out = newBitmap(target.width, target.height, layout);
    decodeRows(layout, read.shown, out, cost);
    return out;
}

// The file's first bytes and the layout that they and the file's size give.
struct Headers {
    FileBytes head;
    Layout layout;
};

Headers readHeaders(const PictureFile& file, DecodeCost* cost) {
    Headers headers;
    headers.head = readHead(file, std::min<std::uint64_t>(file.size(), bmp::kMaxLayoutBytes), cost);
    headers.layout = bmp::readLayout(headers.head.span(), file.size());
    return headers;
}

// The file up to the end of its pixels, which is all that decoding reads: whatever follows is
// never read, however large the file says it is or is.
FileBytes readToPixelsEnd(const PictureFile& file, Headers headers, DecodeCost* cost) {
    const std::uint64_t end = headers.layout.pixelStart + headers.layout.pixelBytes;
    if (end > kMaxFileBytes)
        throw EOSError::notEnoughMemory();
    if (headers.head.size >= end)
        return std::move(headers.head);
    FileBytes bytes = readHead(file, end, cost);
    if (bytes.size < end)
        throw EReadError();
    return bytes;
}

Bitmap decodeWhole(const Layout& layout, std::span<const std::uint8_t> data) {
    const std::span<const std::uint8_t> pixels = pixelData(layout, data);
    if (layout.compression == bmp::kCompressionRle8)
        return decodeRleWhole<false>(layout, pixels);
    if (layout.compression == bmp::kCompressionRle4)
        return decodeRleWhole<true>(layout, pixels);
    return decodeRowsWhole(layout, pixels.data());
}

Bitmap decodeStretched(const Layout& layout, std::span<const std::uint8_t> data,
                       const Target& target, DecodeCost* cost) {
    const std::span<const std::uint8_t> pixels = pixelData(layout, data);
    if (layout.compression == bmp::kCompressionRle8)
        return decodeRleStretched<false>(layout, pixels, target, cost);
    if (layout.compression == bmp::kCompressionRle4)
        return decodeRleStretched<true>(layout, pixels, target, cost);
    // A pixel that the stretch drops may still use an index outside a short colour table.
    if (layout.hasShortColourTable())
        bmp::withFetch(
            layout, [&](const auto& fetch) { bmp::checkEveryPixel(layout, pixels.data(), fetch); });
    Bitmap out = newBitmap(target.width, target.height, layout);
    decodeRows(layout,
               rowsInMemory(layout, pixels.data(), stretchTable(layout.height, target.height)), out,
               cost);
    return out;
}

} // namespace

Bitmap decodeBmp(std::span<const std::uint8_t> data) {
    if (data.empty())
        return Bitmap{};
    return decodeWhole(bmp::readLayout(data, data.size()), data);
}

Bitmap decodeBmpStretched(std::span<const std::uint8_t> data, int width, int height,
                          DecodeCost* cost) {
    if (data.empty())
        return Bitmap{};
    const Layout layout = bmp::readLayout(data, data.size());
    return decodeStretched(layout, data, Target(width, height), cost);
}

Bitmap loadBmpFile(const std::string& path) {
    const PictureFile file(path);
    if (file.size() == 0)
        return Bitmap{};
    Headers headers = readHeaders(file, nullptr);
    const Layout layout = headers.layout;
    return decodeWhole(layout, readToPixelsEnd(file, std::move(headers), nullptr).span());
}

Bitmap loadBmpFileStretched(const std::string& path, int width, int height, DecodeCost* cost) {
    const PictureFile file(path);
    if (file.size() == 0)
        return Bitmap{};
    Headers headers = readHeaders(file, cost);
    const Layout layout = headers.layout;
    const Target target(width, height);
    if (layout.isRle() || layout.hasShortColourTable())
        return decodeStretched(layout, readToPixelsEnd(file, std::move(headers), cost).span(),
                               target, cost);
    return loadRowsStretched(file, layout, target, cost);
}

} // namespace glyphora::graphics
