// The text model: the codecs in both modes, simple upper case and folding from the Unicode
// tables, counting and cutting in code points, and the ASCII helpers.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace glyphora::unicode {
namespace {

// U+FFFD, the replacement character, kept short because the tables below repeat it once for each
// ill-formed piece.
constexpr char32_t R = 0xFFFD;

// UTF-8 decoding: what Replace gives, and whether Strict accepts the input (it then gives the
// same code points).
struct Utf8Case {
    const char* label;
    std::string utf8;
    std::u32string replaced;
    bool wellFormed;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

// Runs one input through each UTF-8 entry point. The direct conversion to UTF-16 must equal
// decoding first and encoding afterwards, and the count must equal the decoded length,
// replacements included, so the separate functions cannot drift apart.
TEST_P(Utf8Decoding, ReplacesOrRefuses) {
    const Utf8Case& t = GetParam();
    EXPECT_EQ(fromUtf8(t.utf8), t.replaced);
    const std::optional<std::u32string> strict = fromUtf8(t.utf8, Mode::Strict);
    if (t.wellFormed) {
        // An assertion that ends the test, because the next line reads the value and an empty
        // optional has none.
        ASSERT_TRUE(strict.has_value());
        EXPECT_EQ(*strict, t.replaced);
    } else {
        EXPECT_FALSE(strict.has_value());
    }
    EXPECT_EQ(isUtf8(t.utf8), t.wellFormed);
    EXPECT_EQ(utf8ToUtf16(t.utf8), toUtf16(t.replaced));
    EXPECT_EQ(utf8ToUtf16(t.utf8, Mode::Strict),
              t.wellFormed ? std::optional(toUtf16(t.replaced)) : std::nullopt);
    EXPECT_EQ(codePointCount(t.utf8), t.replaced.size());
}

// The second byte decides the odd cases. After E0 it must be A0 to BF, after ED 80 to 9F, after F0
// 90 or more and after F4 8F or less. In E0 80 AF the 80 therefore does not belong to the lead,
// and each of the three bytes gets its own replacement. The row with a NUL gives its length, as
// the string would otherwise end at the NUL, and the last row splits its literal because "A" would
// be read as another digit of the \xC2 escape.
const Utf8Case kUtf8Cases[] = {
    {"Empty", "", U"", true},
    {"Ascii", "Az~\x7f", U"Az~\x7f", true},
    {"NulInside", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
    {"TwoBytes", "\xC3\xA9\xDF\xBF", U"\u00E9\u07FF", true},
    {"ThreeBytes", "\xE0\xA0\x80\xEF\xBF\xBF", U"\u0800\uFFFF", true},
    {"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF", true},
    {"LoneContinuation", "a\x80z", {U'a', R, U'z'}, false},
    {"LeadC0C1AreNeverValid", "\xC0\xAF\xC1\xBF", {R, R, R, R}, false},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}, false},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, false},
    {"EncodedSurrogate", "\xED\xA0\x80z", {R, R, R, U'z'}, false},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}, false},
    {"LeadF5AndAbove", "\xF5\x80\xFE\xFF", {R, R, R, R}, false},
    // A cut sequence is one maximal subpart: one replacement, and the next byte read anew.
    {"CutThreeByteSequence", "\xE2\x82z", {R, U'z'}, false},
    {"CutFourByteSequence", "\xF0\x9F\x98 ", {R, U' '}, false},
    {"CutAtTheEnd", "a\xF0\x9F\x98", {U'a', R}, false},
    {"CutThenLead", "\xE2\x82\xE2\x82\xAC", {R, U'\u20AC'}, false},
    // The WHATWG example: the bytes of "\xF1\x80\x80" then "\xE1\x80" then "\xC2" then "A".
    {"SubpartsInARow",
     "\xF1\x80\x80\xE1\x80\xC2"
     "A",
     {R, R, R, U'A'},
     false},
};

INSTANTIATE_TEST_SUITE_P(Unicode, Utf8Decoding, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.label); });

struct Utf16Case {
    const char* label;
    std::u16string utf16;
    std::u32string replaced;
    bool wellFormed;
};

// Mirrors the UTF-8 tests for input in 16-bit units, where the only possible error is a surrogate
// without its partner.
class Utf16Decoding : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Decoding, ReplacesOrRefuses) {
    const Utf16Case& t = GetParam();
    EXPECT_EQ(fromUtf16(t.utf16), t.replaced);
    EXPECT_EQ(fromUtf16(t.utf16, Mode::Strict),
              t.wellFormed ? std::optional(t.replaced) : std::nullopt);
    EXPECT_EQ(utf16ToUtf8(t.utf16), toUtf8(t.replaced));
    EXPECT_EQ(utf16ToUtf8(t.utf16, Mode::Strict),
              t.wellFormed ? std::optional(toUtf8(t.replaced)) : std::nullopt);
}

// In the last row the first D83D is followed by another high surrogate, so it is replaced alone,
// and the second one still pairs with DE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. A decoder
// that skipped both units after the error would lose that character. Braces list the units one by
// one; parentheses would mean a count and a character.
const Utf16Case kUtf16Cases[] = {
    {"Empty", u"", U"", true},
    {"BasicPlane", u"A\u00E9\u6C34\uFFFF", U"A\u00E9\u6C34\uFFFF", true},
    {"SurrogatePair", {0xD801, 0xDC28}, U"\U00010428", true},
    {"LastCodePoint", {0xDBFF, 0xDFFF}, U"\U0010FFFF", true},
    {"HighAtTheEnd", {u'a', 0xD83D}, {U'a', R}, false},
    {"LowAlone", {0xDE00, u'b'}, {R, U'b'}, false},
    {"LowThenHigh", {0xDE00, 0xD83D}, {R, R}, false},
    {"HighThenHigh", {0xD83D, 0xD83D, 0xDE00}, {R, U'\U0001F600'}, false},
};

INSTANTIATE_TEST_SUITE_P(Unicode, Utf16Decoding, ::testing::ValuesIn(kUtf16Cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Unicode, EveryScalarValueMakesTheRoundTrip) {
    std::u32string all;
    // Surrogates are left out because no well-formed text can hold them, which leaves 0x110000 -
    // 0x800 = 1,112,064 code points. Since the whole string is well formed, Strict has to accept
    // both encodings.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
        if (isScalarValue(cp))
            all += cp;
    const std::string utf8 = toUtf8(all);
    const std::u16string utf16 = toUtf16(all);
    EXPECT_EQ(fromUtf8(utf8, Mode::Strict), all);
    EXPECT_EQ(fromUtf16(utf16, Mode::Strict), all);
    EXPECT_EQ(utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(codePointCount(utf8), all.size());
}

TEST(Unicode, ValuesThatAreNoScalarValueAreWrittenAsTheReplacement) {
    // The first and last surrogate, the first value past the Unicode range and the largest 32-bit
    // value; each one becomes exactly one replacement.
    const std::u32string bad{0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF};
    EXPECT_EQ(toUtf8(bad), toUtf8(std::u32string(4, R)));
    EXPECT_EQ(toUtf16(bad), std::u16string(4, u'\uFFFD'));
    // These three bytes would spell the surrogate U+DC00. Decoding replaces each byte, so the
    // result is three units long, whereas the encoders above write one replacement for a surrogate
    // value.
    EXPECT_EQ(utf8ToUtf16("\xED\xB0\x80"), std::u16string(3, u'\uFFFD'));
}

// Simple upper case and folding, one code point at a time.
struct CaseCase {
    const char* label;
    char32_t cp;
    // A single code point, so a mapping to several cannot be expressed: such a character is
    // expected to map to itself.
    char32_t upper;
    char32_t fold;
};

class SimpleCase : public ::testing::TestWithParam<CaseCase> {};

TEST_P(SimpleCase, FollowsTheUnicodeTables) {
    EXPECT_EQ(simpleUpper(GetParam().cp), GetParam().upper);
    EXPECT_EQ(simpleFold(GetParam().cp), GetParam().fold);
}

// Upper case and folding are not inverses. The capital sharp s folds to the small one, yet the
// small one has no simple capital; the title-case digraph differs from both its upper case and its
// folding. Cherokee folds towards the capital, so a folding must not be taken for a lower case.
const CaseCase kCaseCases[] = {
    {"AsciiSmall", U'q', U'Q', U'q'},
    {"AsciiCapital", U'Q', U'Q', U'q'},
    {"Digit", U'7', U'7', U'7'},
    {"SharpSStays", U'ß', U'ß', U'ß'},
    {"CapitalSharpSFoldsToSharpS", U'ẞ', U'ẞ', U'ß'},
    {"YDiaeresisAcrossBlocks", U'ÿ', U'Ÿ', U'ÿ'},
    {"LatinExtendedAOdd", U'ł', U'Ł', U'ł'},
    {"DzDigraphSmall", U'ǆ', U'Ǆ', U'ǆ'},
    {"DzDigraphTitle", U'ǅ', U'Ǆ', U'ǆ'},
    {"DottedCapitalIHasNoSimpleFolding", U'İ', U'İ', U'İ'},
    {"DotlessIUppersToI", U'ı', U'I', U'ı'},
    {"LongS", U'ſ', U'S', U's'},
    {"GreekFinalSigma", U'ς', U'Σ', U'σ'},
    {"GreekCapitalSigma", U'Σ', U'Σ', U'σ'},
    {"GreekTonos", U'ώ', U'Ώ', U'ώ'},
    {"GreekIotaWithDialytikaAndTonosHasNoOneToOneUpper", U'ΐ', U'ΐ', U'ΐ'},
    {"GreekThetaSymbol", U'ϑ', U'Θ', U'θ'},
    {"CyrillicIo", U'ё', U'Ё', U'ё'},
    {"Armenian", U'ա', U'Ա', U'ա'},
    {"CherokeeSmallUppersToCapital", U'ꭰ', U'Ꭰ', U'Ꭰ'},
    {"FullwidthSmallA", U'ａ', U'Ａ', U'ａ'},
    {"KelvinSign", U'\u212A', U'\u212A', U'k'},
    {"DeseretOutsideTheBasicPlane", U'𐐨', U'𐐀', U'𐐨'},
    {"DeseretCapital", U'𐐀', U'𐐀', U'𐐨'},
    {"CombiningMarkHasNoCase", U'\u0301', U'\u0301', U'\u0301'},
    {"CjkHasNoCase", U'水', U'水', U'水'},
    {"LastCodePoint", 0x10FFFF, 0x10FFFF, 0x10FFFF},
};

INSTANTIATE_TEST_SUITE_P(Unicode, SimpleCase, ::testing::ValuesIn(kCaseCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct EquivalentsCase {
    const char* label;
    char32_t cp;
    std::u32string expected;
};

class FoldClass : public ::testing::TestWithParam<EquivalentsCase> {};

// The comparison is exact, so the order counts as well: in each row the members stand in ascending
// code point order, with the queried one among them.
TEST_P(FoldClass, ListsEveryCodePointOfTheSameFolding) {
    const FoldEquivalents found = foldEquivalents(GetParam().cp);
    EXPECT_EQ(std::u32string(found.begin(), found.end()), GetParam().expected);
}

// Any member leads to the same class: small k and the Kelvin sign both give K, k and U+212A. A
// character without case gives just itself.
const EquivalentsCase kEquivalentsCases[] = {
    {"SmallK", U'k', U"Kk\u212A"},
    {"KelvinSign", U'\u212A', U"Kk\u212A"},
    {"SharpS", U'ß', U"ßẞ"},
    {"Sigma", U'ς', U"Σςσ"},
    {"Theta", U'θ', U"Θθϑϴ"},
    {"Dz", U'ǅ', U"Ǆǅǆ"},
    {"Deseret", U'𐐀', U"𐐀𐐨"},
    {"NoCase", U'水', U"水"},
    {"DottedCapitalIStandsAlone", U'İ', U"İ"},
};

INSTANTIATE_TEST_SUITE_P(Unicode, FoldClass, ::testing::ValuesIn(kEquivalentsCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Whatever the code point, the tables agree with one another: an upper case maps to itself, a
// folding is stable, and each member of a fold class folds alike.
TEST(Unicode, TablesAgreeForEveryCodePoint) {
    // The loop also passes through the surrogates, so the table functions must accept values that
    // are no characters. Assertions stop at the first mismatch instead of reporting up to a
    // million of them.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        const char32_t fold = simpleFold(cp);
        ASSERT_EQ(simpleFold(fold), fold) << std::hex << unsigned(cp);
        bool seen = false;
        for (char32_t member : foldEquivalents(cp)) {
            ASSERT_EQ(simpleFold(member), fold) << std::hex << unsigned(cp);
            // Without this check a class that left out the queried code point, or an empty one,
            // would pass the loop unnoticed.
            seen = seen || member == cp;
        }
        ASSERT_TRUE(seen) << std::hex << unsigned(cp);
    }
}

// Whole texts across scripts: every letter that has a one-to-one capital takes it, and the
// letters whose capital is several code points stay as they are.
struct UpperCaseCase {
    const char* label;
    std::u32string text;
    std::u32string upper;
};

class UpperCaseOfText : public ::testing::TestWithParam<UpperCaseCase> {};

// The UTF-8 version is checked against the same row, so both paths must give the same capitals.
TEST_P(UpperCaseOfText, MapsOneToOne) {
    EXPECT_EQ(upperCase(GetParam().text), GetParam().upper);
    EXPECT_EQ(upperCaseUtf8(toUtf8(GetParam().text)), toUtf8(GetParam().upper));
}

// Some capitals lie in another block than their small letters: ÿ gives Ÿ, the micro sign gives the
// Greek capital Mu, and ı and ſ give plain ASCII letters. Arithmetic within one block would miss
// these.
const UpperCaseCase kUpperCaseCases[] = {
    {"Ascii", U"hello, World 42!", U"HELLO, WORLD 42!"},
    {"Latin1", U"àéîõüýþ÷ÿµ", U"ÀÉÎÕÜÝÞ÷ŸΜ"},
    {"SharpSStays", U"straße", U"STRAßE"},
    {"LatinExtendedAEvenCapitals", U"āăąćčďēğħĩıĳķŋőœřšŧůűŵŷ", U"ĀĂĄĆČĎĒĞĦĨIĲĶŊŐŒŘŠŦŮŰŴŶ"},
    {"LatinExtendedAOddCapitals", U"ĺļľŀłńņňźżžſ", U"ĹĻĽĿŁŃŅŇŹŻŽS"},
    {"LatinExtendedAWithoutCapital", U"ĸ", U"ĸ"},
    {"ApostropheNStays", U"ŉ", U"ŉ"},
    {"DzDigraphs", U"ǆǅǄ", U"ǄǄǄ"},
    {"Greek", U"αβγδεζηθικλμνξοπρςστυφχψω", U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩ"},
    {"GreekTonos", U"άέήίόύώϊϋ", U"ΆΈΉΊΌΎΏΪΫ"},
    {"GreekDialytikaTonosStays", U"ΐΰ", U"ΐΰ"},
    {"GreekSymbols", U"ϐϑϕϖϰϱϲϵϻϙϳ", U"ΒΘΦΠΚΡϹΕϺϘͿ"},
    {"Cyrillic", U"абвгдежзийклмнопрстуфхцчшщъыьэюя", U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {"CyrillicExtensions", U"ёђѣҋґӂӏӑԯ", U"ЁЂѢҊҐӁӀӐԮ"},
    {"Armenian", U"աբգ", U"ԱԲԳ"},
    {"Georgian", U"აბგ", U"ᲐᲑᲒ"},
    {"Cherokee", U"ꭰꭱᏸ", U"ᎠᎡᏰ"},
    {"Fullwidth", U"ａｂｚ", U"ＡＢＺ"},
    {"Deseret", U"𐐨𐐩", U"𐐀𐐁"},
    {"CombiningMarksStay", U"e\u0301i\u0308", U"E\u0301I\u0308"},
    {"CapitalsAndOthersStay", U"ABCÀΩЖ€中𝒜", U"ABCÀΩЖ€中𝒜"},
};

INSTANTIATE_TEST_SUITE_P(Unicode, UpperCaseOfText, ::testing::ValuesIn(kUpperCaseCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Unicode, WholeTextsKeepTheirLength) {
    // The length kept is that in code points: ß stays a single one instead of becoming SS.
    EXPECT_EQ(upperCase(U"straße ǆ ςσ ꭰ ａ 𐐨 ա ǅ"), U"STRAßE Ǆ ΣΣ Ꭰ Ａ 𐐀 Ա Ǆ");
    EXPECT_EQ(upperCaseUtf8("stra\xC3\x9F"
                            "e \xF0\x90\x90\xA8"),
              "STRA\xC3\x9F"
              "E \xF0\x90\x90\x80");
    // The cut sequence E2 82 comes out as the replacement EF BF BD, so ill-formed input can grow:
    // four bytes go in and five come out.
    EXPECT_EQ(upperCaseUtf8("a\xE2\x82"
                            "b"),
              "A\xEF\xBF\xBD"
              "B");
    // Folding ignores the position in a word: the last sigma becomes σ, not the final form ς.
    EXPECT_EQ(foldCase(U"ΣΑΣ K\u212A"), U"σασ kk");
}

// A cut never splits a character: n code points, or the whole text when it has fewer; an
// ill-formed subpart counts as the one replacement it decodes to and is kept as it was.
TEST(Unicode, CutsInCodePoints) {
    // Ten bytes but five code points, of one, two and four bytes, then the cut pair counted as
    // one, then z.
    const std::string text = "a\xC3\xA9\xF0\x90\x90\x80\xE2\x82z"; // a é 𐐀 (cut €) z
    EXPECT_EQ(codePointCount(text), 5u);
    // The index is the number of code points asked for, from 0 to all 5, so entry 4 ends with the
    // two bytes of the cut sequence unchanged.
    const std::vector<std::string> expected = {
        "",   "a", "a\xC3\xA9", "a\xC3\xA9\xF0\x90\x90\x80", "a\xC3\xA9\xF0\x90\x90\x80\xE2\x82",
        text,
    };
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(leftCodePoints(text, n), expected[n]) << n;
    EXPECT_EQ(leftCodePoints(text, 40), text);
    EXPECT_EQ(codePointCount(std::string(40, 'x') + "\xC3\xA9"), 41u);
    // The fortieth character is four bytes long: the cut keeps 39 + 4 = 43 bytes and drops only
    // the exclamation mark.
    EXPECT_EQ(leftCodePoints(std::string(39, 'x') + "\xF0\x90\x90\x80!", 40),
              std::string(39, 'x') + "\xF0\x90\x90\x80");
}

TEST(Unicode, AsciiFoldingLeavesOtherBytesAlone) {
    // The characters @, [, ` and { are the direct neighbours of the two letter ranges, so a range
    // that is off by one shows up here.
    EXPECT_EQ(asciiLowered("clBtnFace-Z@[`{\xC3\x89"), "clbtnface-z@[`{\xC3\x89");
    EXPECT_TRUE(asciiEqualIgnoringCase("--Pictures", "--pictures"));
    // É and é differ only in 0x20 of their second byte, 89 against A9, just as ASCII cases do.
    // Folding by setting that bit without looking for a letter would make them equal.
    EXPECT_FALSE(asciiEqualIgnoringCase("\xC3\x89", "\xC3\xA9"));
    EXPECT_FALSE(asciiEqualIgnoringCase("abc", "abcd"));
}

struct HexCase {
    const char* label;
    std::string text;
    // Unset when the text is refused.
    std::optional<unsigned long long> value;
};

class Hex : public ::testing::TestWithParam<HexCase> {};

TEST_P(Hex, ParsesDigitsOnly) {
    EXPECT_EQ(parseHex(GetParam().text), GetParam().value);
}

// Sixteen digits fill 64 bits exactly; the seventeen-digit row is 2 to the power 64 and is
// refused, not wrapped round to 0. One wrong character refuses the whole text, so "1g" does not
// yield 1, and prefix, sign and blank, which the standard library's strtoull would let pass, are
// refused too.
const HexCase kHexCases[] = {
    {"OneDigit", "f", 0xF},
    {"MixedCase", "00aBcDeF", 0xABCDEF},
    {"SixteenDigits", "FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull},
    {"SeventeenDigits", "10000000000000000", std::nullopt},
    {"Empty", "", std::nullopt},
    {"Prefix", "0x1F", std::nullopt},
    {"Sign", "-1", std::nullopt},
    {"Blank", " 1", std::nullopt},
    {"LetterPastF", "1g", std::nullopt},
    {"FullwidthDigit", "\xEF\xBC\x91", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Unicode, Hex, ::testing::ValuesIn(kHexCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace glyphora::unicode
