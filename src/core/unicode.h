// The program's one text model: UTF-8, UTF-16 and UTF-32 converted into one another, Unicode's
// simple (one-to-one) upper-case mapping and simple case folding, and text counted and cut in
// code points. Every front end, the picture lookup and the settings store reach text through
// here, so that the same typing gives the same text and the same picture everywhere.
//
// One-to-one keeps a text's length: ß stays ß, ǆ becomes Ǆ, ς becomes Σ, 𐐨 becomes 𐐀. The
// tables are generated at build time from the Unicode Character Database (UnicodeData.txt and
// CaseFolding.txt), never from a locale.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyphora::unicode {

// What a decoder does with input that is not well-formed (a stray or missing continuation
// byte, an overlong form, an encoded surrogate, a value past 0x10FFFF, a lone surrogate in
// UTF-16): Replace puts U+FFFD in its place and goes on, one replacement for each maximal
// subpart of an ill-formed sequence (the longest start of a well-formed sequence, or else one
// byte or unit), as Unicode recommends and browsers do; Strict refuses the whole input.
enum class Mode { Replace, Strict };

// Code points of UTF-8 or UTF-16 text; nullopt only in Strict mode, for ill-formed input.
std::optional<std::u32string> fromUtf8(std::string_view text, Mode mode);
std::optional<std::u32string> fromUtf16(std::u16string_view text, Mode mode);
// The same in Replace mode, which always succeeds.
std::u32string fromUtf8(std::string_view text);
std::u32string fromUtf16(std::u16string_view text);

// Encodings of code points. A value that is no Unicode scalar value (a surrogate, past
// 0x10FFFF) is written as U+FFFD.
std::string toUtf8(std::u32string_view text);
std::u16string toUtf16(std::u32string_view text);
void appendUtf8(std::string& out, char32_t cp);

// UTF-8 <-> UTF-16 directly, without code points in between; nullopt only in Strict mode.
std::optional<std::u16string> utf8ToUtf16(std::string_view text, Mode mode);
std::optional<std::string> utf16ToUtf8(std::u16string_view text, Mode mode);
// The same in Replace mode.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// Whether the text is well-formed UTF-8, as the Strict decoders see it, found without a copy.
bool isUtf8(std::string_view text);

bool isScalarValue(char32_t cp);
// The first unit of a UTF-16 surrogate pair.
constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Unicode's simple upper-case mapping (UnicodeData.txt field 12) of one code point; a code
// point without one maps to itself.
char32_t simpleUpper(char32_t cp);
// Unicode's simple case folding (CaseFolding.txt, status C and S) of one code point.
char32_t simpleFold(char32_t cp);
// The code points that share one simple folding, ascending. No folding is shared by more than
// four (θ ϑ Θ ϴ); the build checks that the tables keep to it. A value, so that a code point
// without a case needs no table entry of its own.
class FoldEquivalents {
public:
    static constexpr std::size_t kCapacity = 4;

    explicit FoldEquivalents(std::span<const char32_t> points);
    const char32_t* begin() const { return points_; }
    const char32_t* end() const { return points_ + size_; }
    std::size_t size() const { return size_; }

private:
    char32_t points_[kCapacity] = {};
    std::size_t size_ = 0;
};

// Every code point whose simple folding equals that of cp, cp itself included. Used to find a
// file whatever the case of its name.
FoldEquivalents foldEquivalents(char32_t cp);

// Whole texts under the same rules; the length in code points never changes.
std::u32string upperCase(std::u32string_view text);
std::string upperCaseUtf8(std::string_view text);
std::u32string foldCase(std::u32string_view text);

// Counting and cutting UTF-8 text in code points (as decoded in Replace mode, an ill-formed
// subpart counting as one); a cut never splits a character and keeps the bytes it keeps as
// they were.
std::size_t codePointCount(std::string_view utf8);
std::string leftCodePoints(std::string_view utf8, std::size_t n);

// ASCII-only helpers for names and keywords that are defined in ASCII (option names, value
// names of the settings file, colour names): no locale, no Unicode.
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr bool asciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}
std::string asciiLowered(std::string_view text);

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
// The value of text made only of hexadecimal digits (1 to 16 of them, either case, no prefix
// or sign); nullopt for anything else.
std::optional<unsigned long long> parseHex(std::string_view text);

} // namespace glyphora::unicode
