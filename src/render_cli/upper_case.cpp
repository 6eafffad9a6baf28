#include "render_cli/upper_case.h"

namespace glyphora::render_cli {
namespace {

// In these blocks capital and small letters alternate: the small one of each pair is odd
// (evenLower false) or even (evenLower true), and the capital is one below it.
struct AlternatingRange {
    char32_t first;
    char32_t last;
    bool evenLower;
};

constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},
    {0x014A, 0x0177, false}, {0x0179, 0x017E, true},  {0x0370, 0x0373, false},
    {0x0376, 0x0377, false}, {0x03D8, 0x03EF, false}, {0x0460, 0x0481, false},
    {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},  {0x04D0, 0x052F, false},
};

struct SingleMapping {
    char32_t lower;
    char32_t upper;
};

constexpr SingleMapping kSingles[] = {
    {0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x0345, 0x0399},
    {0x037B, 0x03FD}, {0x037C, 0x03FE}, {0x037D, 0x03FF}, {0x03AC, 0x0386}, {0x03AD, 0x0388},
    {0x03AE, 0x0389}, {0x03AF, 0x038A}, {0x03C2, 0x03A3}, {0x03CC, 0x038C}, {0x03CD, 0x038E},
    {0x03CE, 0x038F}, {0x03D0, 0x0392}, {0x03D1, 0x0398}, {0x03D5, 0x03A6}, {0x03D6, 0x03A0},
    {0x03D7, 0x03CF}, {0x03F0, 0x039A}, {0x03F1, 0x03A1}, {0x03F2, 0x03F9}, {0x03F3, 0x037F},
    {0x03F5, 0x0395}, {0x03F8, 0x03F7}, {0x03FB, 0x03FA}, {0x04CF, 0x04C0},
};

// Appends the upper case of c when it is a letter that becomes more than one.
bool appendExpanded(std::u32string& out, char32_t c) {
    switch (c) {
    case 0x00DF:
        out += U"SS";
        return true;
    case 0x0149:
        out += U"\u02BCN";
        return true;
    case 0x0390:
        out += U"\u0399\u0308\u0301";
        return true;
    case 0x03B0:
        out += U"\u03A5\u0308\u0301";
        return true;
    default:
        return false;
    }
}

char32_t upperOf(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) ||
        (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) || (c >= 0x0430 && c <= 0x044F))
        return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F)
        return c - 0x50;
    for (const AlternatingRange& range : kAlternating)
        if (c >= range.first && c <= range.last)
            return ((c % 2 == 0) == range.evenLower) ? c - 1 : c;
    for (const SingleMapping& single : kSingles)
        if (single.lower == c)
            return single.upper;
    return c;
}

} // namespace

std::u32string upperCase(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text)
        if (!appendExpanded(out, c))
            out += upperOf(c);
    return out;
}

} // namespace glyphora::render_cli
