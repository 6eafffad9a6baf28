// Text at the boundary of the Windows API, which speaks UTF-16 where the program speaks UTF-8.
// Every conversion between the two goes through here, and so does every path made from the
// program's text: MinGW's narrow file functions read bytes in the ANSI code page, in which
// "é.bmp" is another name, or none.
#pragma once

#include "core/text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace glyphora {

// UTF-16 code units of UTF-8 text, in wchar_t as the Windows API takes them. A byte that does
// not belong to a well-formed sequence becomes U+FFFD, as decodeUtf8 has it.
inline std::wstring toWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp < 0x10000) {
            out += wchar_t(cp);
        } else {
            cp -= 0x10000;
            out += wchar_t(0xD800 + (cp >> 10));
            out += wchar_t(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

// UTF-8 of UTF-16 code units. A surrogate without its partner (file names on Windows may hold
// one) becomes U+FFFD.
inline std::string fromWide(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = char32_t(utf16[i]) & 0xFFFF;
        const char32_t next = i + 1 < utf16.size() ? char32_t(utf16[i + 1]) & 0xFFFF : 0;
        if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// A path from the program's UTF-8 text: the bytes as they are where paths are bytes, UTF-16
// where the system's paths are wide.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>)
        return std::filesystem::path(toWide(utf8));
    else
        return std::filesystem::path(std::string(utf8));
}

// The program's UTF-8 text of a path, the inverse of pathFromUtf8.
inline std::string utf8FromPath(const std::filesystem::path& path) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>)
        return fromWide(path.wstring());
    else
        return path.string();
}

} // namespace glyphora
