// Checked little-endian reading of a byte buffer. Every read either fits in what is left or
// throws EReadError, so a parser built on it cannot step past the end of its data, and a file
// that ends early is reported as the short read that it is.
#pragma once

#include "core/errors.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace glyphora::graphics {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }

    std::uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    std::uint16_t u16() {
        need(2);
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += 2;
        return std::uint16_t(p[0] | (p[1] << 8));
    }
    std::uint32_t u32() {
        need(4);
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += 4;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    }
    std::int32_t i32() { return std::int32_t(u32()); }

    // The next n bytes, stepped over.
    std::span<const std::uint8_t> take(std::uint64_t n) {
        need(n);
        const std::span<const std::uint8_t> out = data_.subspan(pos_, std::size_t(n));
        pos_ += std::size_t(n);
        return out;
    }
    void skip(std::uint64_t n) { take(n); }

private:
    void need(std::uint64_t n) const {
        if (n > remaining())
            throw EReadError();
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

} // namespace glyphora::graphics
