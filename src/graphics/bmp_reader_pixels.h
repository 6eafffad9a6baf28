// The reader's pixel stage for stored rows: one fetcher per pixel format, and the conversion of
// a row, whole or at the columns a stretch keeps, into the program's 32-bit pixels.
#pragma once

#include "core/errors.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_reader_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace glyphora::graphics::bmp {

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

// Pixel fetchers: the colour of pixel x of one stored row. None reads more than 4 bytes from
// the start of the row for pixel 0.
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

// Calls visit(fetch) with the fetcher for the stored rows' pixel format.
template <class Visit> void withFetch(const Layout& layout, Visit&& visit) {
    constexpr std::uint32_t kRgb32Masks[kMaskCount] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::uint32_t* m = layout.masks;
    switch (layout.bitsPerPixel) {
    case 1:
        return visit(Indexed1{layout.palette.data()});
    case 4:
        return visit(Indexed4{layout.palette.data()});
    case 8:
        return visit(Indexed8{layout.palette.data()});
    case 16:
        return visit(Masked<2>{Channel(m[0]), Channel(m[1]), Channel(m[2])});
    case 24:
        return visit(Rgb24{});
    default:
        if (std::equal(m, m + kMaskCount, kRgb32Masks))
            return visit(Rgb32{});
        return visit(Masked<4>{Channel(m[0]), Channel(m[1]), Channel(m[2])});
    }
}

// Any pixel that came from outside the colour table has lost its opaque bits: the rows below
// return the AND of what they wrote, and this refuses it.
inline void requireOpaque(Pixel seen) {
    if ((seen & kOpaque) != kOpaque)
        throw EInvalidGraphic();
}

template <class Fetch>
Pixel convertRow(const std::uint8_t* src, const Fetch& fetch, std::size_t width, Pixel* out) {
    Pixel seen = ~Pixel(0);
    for (std::size_t x = 0; x < width; ++x) {
        const Pixel p = fetch(src, x);
        out[x] = p;
        seen &= p;
    }
    return seen;
}

// 24-bit rows carry on with the next pixel's byte or the padding, so each pixel but the last of
// a row can be taken with one 4-byte load.
inline Pixel convertRow(const std::uint8_t* src, const Rgb24& fetch, std::size_t width,
                        Pixel* out) {
    const std::size_t last = width - 1;
    for (std::size_t x = 0; x < last; ++x)
        out[x] = load32(src + 3 * x) | kOpaque;
    out[last] = fetch(src, last);
    return kOpaque;
}

// The pixels of one stored row at the given source columns.
template <class Fetch>
Pixel convertColumns(const std::uint8_t* src, const Fetch& fetch, const int* columns,
                     std::size_t width, Pixel* out) {
    Pixel seen = ~Pixel(0);
    for (std::size_t x = 0; x < width; ++x) {
        const Pixel p = fetch(src, std::size_t(columns[x]));
        out[x] = p;
        seen &= p;
    }
    return seen;
}

// The pixels of one stored row as a random-access range, so that a vector can be filled from
// them without being filled with zeros first.
template <class Fetch> class RowPixels {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Pixel;
    using difference_type = std::ptrdiff_t;
    using pointer = const Pixel*;
    using reference = Pixel;

    RowPixels(const std::uint8_t* row, const Fetch& fetch, difference_type x)
        : row_(row), fetch_(&fetch), x_(x) {}

    Pixel operator*() const { return (*fetch_)(row_, std::size_t(x_)); }
    Pixel operator[](difference_type n) const { return *(*this + n); }
    RowPixels& operator++() { return *this += 1; }
    RowPixels operator++(int) { return std::exchange(*this, *this + 1); }
    RowPixels& operator--() { return *this -= 1; }
    RowPixels operator--(int) { return std::exchange(*this, *this - 1); }
    RowPixels& operator+=(difference_type n) {
        x_ += n;
        return *this;
    }
    RowPixels& operator-=(difference_type n) { return *this += -n; }
    friend RowPixels operator+(RowPixels it, difference_type n) { return it += n; }
    friend RowPixels operator-(RowPixels it, difference_type n) { return it -= n; }
    friend difference_type operator-(const RowPixels& a, const RowPixels& b) { return a.x_ - b.x_; }
    friend bool operator==(const RowPixels& a, const RowPixels& b) { return a.x_ == b.x_; }
    friend auto operator<=>(const RowPixels& a, const RowPixels& b) { return a.x_ <=> b.x_; }

private:
    const std::uint8_t* row_;
    const Fetch* fetch_;
    difference_type x_;
};

// Appends the width pixels of one stored row to out, whose capacity already holds them.
template <class Fetch>
void appendRow(std::vector<Pixel>& out, const std::uint8_t* src, const Fetch& fetch,
               std::size_t width) {
    const auto end = std::ptrdiff_t(width);
    out.insert(out.end(), RowPixels(src, fetch, 0), RowPixels(src, fetch, end));
}

// As convertRow does at 24 bits: 4-byte loads for all pixels but the last.
struct Rgb24Wide {
    Pixel operator()(const std::uint8_t* row, std::size_t x) const {
        return load32(row + 3 * x) | kOpaque;
    }
};
inline void appendRow(std::vector<Pixel>& out, const std::uint8_t* src, const Rgb24& fetch,
                      std::size_t width) {
    appendRow(out, src, Rgb24Wide{}, width - 1);
    out.push_back(fetch(src, width - 1));
}

// Every index of every stored row against the colour table, for the pixels a stretch leaves
// out. rows holds layout.pixelBytes bytes.
template <class Fetch>
void checkEveryPixel(const Layout& layout, const std::uint8_t* rows, const Fetch& fetch) {
    Pixel seen = ~Pixel(0);
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* src = rows + std::size_t(y) * layout.rowSize;
        for (std::size_t x = 0; x < std::size_t(layout.width); ++x)
            seen &= fetch(src, x);
    }
    requireOpaque(seen);
}

} // namespace glyphora::graphics::bmp
