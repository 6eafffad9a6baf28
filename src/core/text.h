// Small text helpers shared by the parsers, free of any toolkit.
#pragma once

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

} // namespace glyphora
