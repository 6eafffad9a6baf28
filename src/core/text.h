// Small text helpers shared by the parsers, free of any toolkit.
#pragma once

#include <string>
#include <string_view>

namespace glyphora {

// The value of an ASCII hexadecimal digit of either case, or -1 for any other character.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the UTF-8 bytes of the code point cp, which the caller has checked is a Unicode
// scalar value (at most 0x10FFFF, no surrogate).
inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code points of UTF-8 text. A byte that does not begin a well-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past 0x10FFFF, a cut sequence)
// becomes U+FFFD, and decoding goes on after it.
inline std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = b0 < 0x80                 ? 1
                     : b0 >= 0xC2 && b0 < 0xE0 ? 2
                     : b0 >= 0xE0 && b0 < 0xF0 ? 3
                     : b0 >= 0xF0 && b0 < 0xF5 ? 4
                                               : 0;
        char32_t cp = length == 1   ? b0
                      : length == 2 ? b0 & 0x1F
                      : length == 3 ? b0 & 0x0F
                                    : b0 & 0x07;
        for (int k = 1; k < length; ++k) {
            const std::size_t at = i + std::size_t(k);
            const auto b = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
            if ((b & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        const bool valid = length == 1 || (length == 2) ||
                           (length == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                           (length == 4 && cp >= 0x10000 && cp <= 0x10FFFF);
        if (length == 0 || !valid) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += std::size_t(length);
    }
    return out;
}

} // namespace glyphora
