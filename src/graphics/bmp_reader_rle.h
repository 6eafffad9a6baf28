// The reader's pixel stage for RLE8 and RLE4: one walk over the stream, which checks every
// command and hands what it paints to a painter. The walk costs time in proportion to the
// stream, whatever size the header claims: a run, a delta or an end of line is one step.
#pragma once

#include "core/errors.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_cursor.h"
#include "graphics/bmp_reader_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace glyphora::graphics::bmp {

// The palette indices of a literal group: bytes, or nibbles high first.
template <bool Rle4> struct Literal {
    std::span<const std::uint8_t> bytes;
    std::uint32_t operator[](std::size_t i) const {
        if constexpr (Rle4)
            return (i & 1) ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4;
        else
            return bytes[i];
    }
};

// Walks the stream, rows bottom first as stored, calling
//   paint.run(y, x, count, first, second)   count pixels alternating first and second
//   paint.literal(y, x, count, indices)     count pixels of a Literal
// with y counted from the bottom. Pixels that a delta or an early end of the bitmap skips are
// left to the painter's index 0. A run or literal group may not pass the end of its row, nor a
// delta or end of line the last row; each turn takes at least two bytes of the stream, so the
// loop ends with it. Returns the index of the bottom-left pixel.
template <bool Rle4, class Paint>
std::uint32_t walkRle(const Layout& layout, std::span<const std::uint8_t> stream, Paint& paint) {
    const std::size_t width = std::size_t(layout.width);
    const std::size_t height = std::size_t(layout.height);
    const bool fullTable = !layout.hasShortColourTable();
    auto check = [&](std::uint32_t index) {
        if (index >= layout.paletteSize)
            throw EInvalidGraphic();
    };
    ByteCursor in(stream);
    std::size_t x = 0;
    std::size_t y = 0;
    std::uint32_t bottomLeft = 0;
    for (;;) {
        const std::uint32_t count = in.u8();
        const std::uint32_t value = in.u8();
        if (count > 0) {
            if (y >= height || count > width - x)
                throw EInvalidGraphic();
            const std::uint32_t first = Rle4 ? value >> 4 : value;
            const std::uint32_t second = Rle4 ? value & 0x0F : value;
            check(first);
            if (count > 1)
                check(second);
            if (x == 0 && y == 0)
                bottomLeft = first;
            paint.run(y, x, count, first, second);
            x += count;
        } else if (value == 0) { // end of line
            if (y >= height)
                throw EInvalidGraphic();
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return bottomLeft;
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
            const std::size_t bytes = Rle4 ? (value + 1) / 2 : value;
            const Literal<Rle4> group{in.take(bytes)};
            if (!fullTable)
                for (std::size_t i = 0; i < value; ++i)
                    check(group[i]);
            if (x == 0 && y == 0)
                bottomLeft = group[0];
            paint.literal(y, x, value, group);
            x += value;
            if (bytes & 1)
                in.skip(1);
        }
    }
}

// Paints nothing: the walk alone, which proves the stream good.
struct NoPaint {
    void run(std::size_t, std::size_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
    template <class Indices>
    void literal(std::size_t, std::size_t, std::uint32_t, const Indices&) {}
};

// Paints every pixel of the picture, top row first, into pixels already filled with colour 0.
struct WholePaint {
    const Pixel* palette;
    Pixel* pixels;
    std::size_t width;
    std::size_t height;

    Pixel* at(std::size_t y, std::size_t x) const { return pixels + (height - 1 - y) * width + x; }
    void run(std::size_t y, std::size_t x, std::uint32_t count, std::uint32_t first,
             std::uint32_t second) {
        Pixel* out = at(y, x);
        if (first == second) {
            std::fill_n(out, count, palette[first]);
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = palette[(i & 1) ? second : first];
    }
    template <class Indices>
    void literal(std::size_t y, std::size_t x, std::uint32_t count, const Indices& indices) {
        Pixel* out = at(y, x);
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = palette[indices[i]];
    }
};

// Paints only the pixels that a stretch keeps, straight into the stretched picture (filled
// with colour 0 beforehand). sourceRows and sourceColumns are the stretch's tables; a source
// row that several rows of the result show is painted into the first of them, and copied to the
// others afterwards by copyRepeatedRows.
class SampledPaint {
public:
    SampledPaint(const Pixel* palette, int sourceHeight, const std::vector<int>& sourceRows,
                 const std::vector<int>& sourceColumns, Pixel* out)
        : palette_(palette), sourceHeight_(sourceHeight), rows_(sourceRows),
          columns_(sourceColumns), out_(out) {}

    void run(std::size_t y, std::size_t x, std::uint32_t count, std::uint32_t first,
             std::uint32_t second) {
        paint(y, x, count, [&](std::size_t i) { return (i & 1) ? second : first; });
    }
    template <class Indices>
    void literal(std::size_t y, std::size_t x, std::uint32_t count, const Indices& indices) {
        paint(y, x, count, [&](std::size_t i) { return indices[i]; });
    }
    std::uint64_t pixelsWritten() const { return written_; }

private:
    // The row of the result that shows stored row y, or null when the stretch drops it. The
    // walk moves up one row at a time or more, so the answer is kept for the next command.
    Pixel* rowFor(std::size_t y) {
        if (y != cachedY_) {
            cachedY_ = y;
            const int shown = sourceHeight_ - 1 - int(y);
            const auto it = std::lower_bound(rows_.begin(), rows_.end(), shown);
            cachedRow_ = it != rows_.end() && *it == shown
                             ? out_ + std::size_t(it - rows_.begin()) * columns_.size()
                             : nullptr;
        }
        return cachedRow_;
    }

    template <class Index>
    void paint(std::size_t y, std::size_t x, std::uint32_t count, const Index& index) {
        Pixel* row = rowFor(y);
        if (!row)
            return;
        const int begin = int(x);
        const auto from = std::lower_bound(columns_.begin(), columns_.end(), begin);
        const auto to = std::lower_bound(from, columns_.end(), begin + int(count));
        for (auto it = from; it != to; ++it)
            row[it - columns_.begin()] = palette_[index(std::size_t(*it - begin))];
        written_ += std::uint64_t(to - from);
    }

    const Pixel* palette_;
    int sourceHeight_;
    const std::vector<int>& rows_;
    const std::vector<int>& columns_;
    Pixel* out_;
    std::size_t cachedY_ = ~std::size_t(0);
    Pixel* cachedRow_ = nullptr;
    std::uint64_t written_ = 0;
};

} // namespace glyphora::graphics::bmp
