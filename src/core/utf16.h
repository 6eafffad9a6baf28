// Text at the boundary of the Windows API, which speaks UTF-16 where the program speaks UTF-8:
// the text model's conversions (core/unicode.h) in the API's own unit type, wchar_t. Every path
// made from the program's text goes through here: MinGW's narrow file functions read bytes in the
// ANSI code page, in which "é.bmp" is another name, or none.
#pragma once

#include "core/unicode.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace glyphora {

// The text model's UTF-16 in wchar_t, the unit type of the Windows API (and of paths there),
// in Replace mode: a byte or unit that belongs to no well-formed sequence becomes U+FFFD.
inline std::wstring toWide(std::string_view utf8) {
    const std::u16string units = unicode::utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

inline std::string fromWide(std::wstring_view utf16) {
    std::u16string units(utf16.size(), u'\0');
    std::transform(utf16.begin(), utf16.end(), units.begin(),
                   [](wchar_t unit) { return char16_t(unit); });
    return unicode::utf16ToUtf8(units);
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
