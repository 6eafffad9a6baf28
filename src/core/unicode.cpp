/*
 * Converts text between UTF-8, UTF-16 and code points, and maps case by searching sorted range
 * tables. Two step decoders read one code point or one ill-formed subpart at a time from a shared
 * index; they report bad input as nullopt, and their callers choose between U+FFFD, refusal and
 * merely moving on. Encoding runs the other way through two append functions, which swap a value
 * that is no scalar value for U+FFFD instead of failing. The table file is included inside the
 * anonymous namespace, after the structs its tables are made of.
 */
#include "core/unicode.h"

#include <algorithm>
#include <cstdint>

namespace glyphora::unicode {
namespace {

// A run of code points that a mapping moves by delta: first, first + stride, ... last.
struct CaseRange {
    char32_t first;
    char32_t last;
    std::int32_t delta;
    // Must not be zero, since mapped() divides by it. A stride of 2 describes alternating pairs:
    // first 0x100, last 0x12E, delta 1 moves 0x100, 0x102 and so on, and leaves the odd values
    // alone.
    std::uint8_t stride;
};

// The code points whose simple folding is key: kFoldClassMembers[first .. first + count).
struct FoldClass {
    char32_t key;
    std::uint16_t first;
    std::uint8_t count;
};

#include "unicode_tables.inc"

// The FoldEquivalents constructor copies without checking the count, so this bound is what keeps a
// class from the table inside its fixed array.
static_assert(kLargestFoldClass <= FoldEquivalents::kCapacity,
              "a simple case folding is shared by more code points than FoldEquivalents holds");

constexpr char32_t kReplacement = 0xFFFD;

// Needs ranges sorted by first that do not overlap: the search finds the first range that begins
// after cp, so only the one before it can hold cp. A code point outside that range or between its
// strides comes back unchanged.
char32_t mapped(std::span<const CaseRange> table, char32_t cp) {
    const auto after = std::upper_bound(table.begin(), table.end(), cp,
                                        [](char32_t c, const CaseRange& r) { return c < r.first; });
    // No range begins at or before cp (or the table is empty), so there is no element to step back
    // to.
    if (after == table.begin())
        return cp;
    const CaseRange& r = *(after - 1);
    if (cp > r.last || (cp - r.first) % r.stride != 0)
        return cp;
    return char32_t(std::int32_t(cp) + r.delta);
}

// One step of the UTF-8 decoder: the code point that begins at text[i], or nullopt for the
// maximal subpart of an ill-formed sequence there; i moves past what was read. The bounds of the
// second byte shut out overlong forms, surrogates and values past 0x10FFFF before they are
// read, so that a subpart ends at the first byte that no well-formed sequence could hold.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& i) {
    // The caller guarantees i < text.size(). The lead byte is consumed before any test, so even a
    // bad one moves i and the callers' loops end.
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80)
        return b0;
    int more = 0;
    char32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the nullopt
    // branch with stray continuation bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    for (; more > 0; --more) {
        if (i >= text.size())
            return std::nullopt;
        const auto b = static_cast<unsigned char>(text[i]);
        // The refused byte is not consumed, because it may begin the next character: E2 82 41
        // gives one nullopt for E2 82, then 'A'.
        if (b < low || b > high)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
        // Only the second byte has narrowed bounds; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

// The same for UTF-16: nullopt for a surrogate without its partner.
std::optional<char32_t> nextUtf16(std::u16string_view text, std::size_t& i) {
    const char32_t unit = text[i++];
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    if (unit > 0xDBFF || i >= text.size())
        return std::nullopt;
    const char32_t next = text[i];
    // The unit after a lone high surrogate stays unread, so it is decoded on its own in the next
    // step.
    if (next < 0xDC00 || next > 0xDFFF)
        return std::nullopt;
    ++i;
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
}

template <typename View, typename Next>
std::optional<std::u32string> decode(View text, Mode mode, Next next) {
    std::u32string out;
    // Each step reads at least one unit and adds one code point, so this is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::optional<char32_t> cp = next(text, i);
        if (!cp && mode == Mode::Strict)
            return std::nullopt;
        out += cp.value_or(kReplacement);
    }
    return out;
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (!isScalarValue(cp))
        cp = kReplacement;
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        // The offset leaves twenty bits to split: 0x1F600 becomes 0xF600, whose halves 0x3D and
        // 0x200 give D83D DE00.
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

} // namespace

std::optional<std::u32string> fromUtf8(std::string_view text, Mode mode) {
    return decode(text, mode, nextUtf8);
}

std::optional<std::u32string> fromUtf16(std::u16string_view text, Mode mode) {
    return decode(text, mode, nextUtf16);
}

std::u32string fromUtf8(std::string_view text) {
    // Replace mode never yields nullopt, so the dereference holds; the other one-argument
    // overloads rely on the same.
    return *fromUtf8(text, Mode::Replace);
}

std::u32string fromUtf16(std::u16string_view text) {
    return *fromUtf16(text, Mode::Replace);
}

void appendUtf8(std::string& out, char32_t cp) {
    if (!isScalarValue(cp))
        cp = kReplacement;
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

std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

std::u16string toUtf16(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        appendUtf16(out, cp);
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text, Mode mode) {
    std::u16string out;
    // Enough for any input: four bytes make at most two units, and an ill-formed subpart makes
    // one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::optional<char32_t> cp = nextUtf8(text, i);
        if (!cp && mode == Mode::Strict)
            return std::nullopt;
        appendUtf16(out, cp.value_or(kReplacement));
    }
    return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text, Mode mode) {
    std::string out;
    // Only a starting size, since one unit can take three bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::optional<char32_t> cp = nextUtf16(text, i);
        if (!cp && mode == Mode::Strict)
            return std::nullopt;
        appendUtf8(out, cp.value_or(kReplacement));
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    return *utf8ToUtf16(text, Mode::Replace);
}

std::string utf16ToUtf8(std::u16string_view text) {
    return *utf16ToUtf8(text, Mode::Replace);
}

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII, the bulk of any settings file, are passed over without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        else if (!nextUtf8(text, i))
            return false;
    }
    return true;
}

bool isScalarValue(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

char32_t simpleUpper(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    return mapped(kUpperRanges, cp);
}

char32_t simpleFold(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
    return mapped(kFoldRanges, cp);
}

FoldEquivalents::FoldEquivalents(std::span<const char32_t> points) : size_(points.size()) {
    std::copy(points.begin(), points.end(), points_);
}

// Folding cp first leads every member of a class to the same entry: K, k and the Kelvin sign
// U+212A all look up k. The search needs kFoldClasses sorted by key.
FoldEquivalents foldEquivalents(char32_t cp) {
    const char32_t key = simpleFold(cp);
    const auto found = std::lower_bound(std::begin(kFoldClasses), std::end(kFoldClasses), key,
                                        [](const FoldClass& c, char32_t k) { return c.key < k; });
    // Without an entry, cp is its own only equivalent. The span points at the parameter, which is
    // fine because the constructor copies it.
    if (found == std::end(kFoldClasses) || found->key != key)
        return FoldEquivalents({&cp, 1});
    return FoldEquivalents({kFoldClassMembers + found->first, found->count});
}

std::u32string upperCase(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& cp : out)
        cp = simpleUpper(cp);
    return out;
}

// The byte length may change although the code point count does not: ı (two bytes) becomes I
// (one).
std::string upperCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
        appendUtf8(out, simpleUpper(nextUtf8(text, i).value_or(kReplacement)));
    return out;
}

std::u32string foldCase(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& cp : out)
        cp = simpleFold(cp);
    return out;
}

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Only the movement of i matters here; a nullopt still counts as one.
        nextUtf8(utf8, i);
        ++count;
    }
    return count;
}

// The decoder only finds where to cut, so ill-formed bytes are copied rather than replaced. An n
// past the end returns the whole text.
std::string leftCodePoints(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < n && i < utf8.size(); ++count)
        nextUtf8(utf8, i);
    return std::string(utf8.substr(0, i));
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

std::optional<unsigned long long> parseHex(std::string_view text) {
    // Sixteen digits of four bits fill 64 bits, so the shift below loses nothing. Leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    unsigned long long value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | unsigned(digit);
    }
    return value;
}

} // namespace glyphora::unicode
