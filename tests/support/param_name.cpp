/*
 * Turns texts and numbers into test names, taking a text apart from left to right into
 * alphanumeric runs and single named characters.
 */
#include "support/param_name.h"

#include <cstdio>

namespace glyphora::test {
namespace {

// Compares ranges directly because std::isalnum depends on the locale and is undefined for
// negative char values.
bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string charName(char c) {
    switch (c) {
    case ' ':
        return "Blank";
    case '\t':
        return "Tab";
    case '\r':
        return "CR";
    case '\n':
        return "LF";
    case ',':
        return "Comma";
    case '.':
        return "Dot";
    case ';':
        return "Semicolon";
    case ':':
        return "Colon";
    case '-':
        return "Minus";
    case '+':
        return "Plus";
    case '$':
        return "Dollar";
    case '!':
        return "Bang";
    case '(':
        return "Open";
    case ')':
        return "Close";
    case '/':
        return "Slash";
    case '\\':
        return "Backslash";
    case '_':
        return "Underscore";
    default: {
        char hex[4];
        // Without the unsigned char cast a negative char would widen to FFFFFFC3 instead of C3.
        // The buffer fits exactly: x, two digits and the terminator.
        std::snprintf(hex, sizeof hex, "x%02X", unsigned(static_cast<unsigned char>(c)));
        return hex;
    }
    }
}

} // namespace

std::string textName(std::string_view text) {
    if (text.empty())
        return "Empty";
    std::string name;
    std::size_t i = 0;
    // Both branches advance i, so the loop ends. "a, b" becomes a_Comma_Blank_b.
    while (i < text.size()) {
        if (!name.empty())
            name += '_';
        if (isAsciiAlnum(text[i])) {
            while (i < text.size() && isAsciiAlnum(text[i]))
                name += text[i++];
        } else {
            name += charName(text[i++]);
        }
    }
    return name;
}

// Negates in unsigned arithmetic, since the lowest long long has no positive counterpart.
std::string numberName(long long n) {
    return n < 0 ? "Minus" + std::to_string(0ULL - static_cast<unsigned long long>(n))
                 : std::to_string(n);
}

} // namespace glyphora::test
