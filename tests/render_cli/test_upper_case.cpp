// The upper case of the window's text box, without Qt: one row per kind of mapping.
#include "render_cli/upper_case.h"

#include <gtest/gtest.h>

namespace glyphora::render_cli {
namespace {

struct UpperCase {
    // GoogleTest makes this part of the test's name, so it must be unique in the table and hold
    // only ASCII letters, digits or underscores.
    const char* name;
    std::u32string text;
    // May be longer than the text: the six code points of "straße" become the seven of "STRASSE".
    std::u32string upper;
};

// In Latin Extended-A a capital sits one below its small letter, but on an even code point in some
// runs (Ā U+0100, ā U+0101) and an odd one in others (Ĺ U+0139, ĺ U+013A), hence a row for each.
const UpperCase kUpperCases[] = {
    {"Ascii", U"hello, World 42!", U"HELLO, WORLD 42!"},
    {"Latin1", U"àéîõüýþ÷ÿµ", U"ÀÉÎÕÜÝÞ÷ŸΜ"},
    {"SharpSGrowsToTwo", U"straße", U"STRASSE"},
    {"LatinExtendedAEvenCapitals", U"āăąćčďēğħĩıĳķŋőœřšŧůűŵŷ", U"ĀĂĄĆČĎĒĞĦĨIĲĶŊŐŒŘŠŦŮŰŴŶ"},
    {"LatinExtendedAOddCapitals", U"ĺļľŀłńņňźżžſ", U"ĹĻĽĿŁŃŅŇŹŻŽS"},
    {"LatinExtendedAWithoutCapital", U"ĸ", U"ĸ"},
    {"ApostropheN", U"ŉ", U"\u02BCN"},
    {"Greek", U"αβγδεζηθικλμνξοπρςστυφχψω", U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩ"},
    {"GreekTonos", U"άέήίόύώϊϋ", U"ΆΈΉΊΌΎΏΪΫ"},
    {"GreekDialytikaTonosGrowsToThree", U"ΐΰ", U"\u0399\u0308\u0301\u03A5\u0308\u0301"},
    {"GreekSymbols", U"ϐϑϕϖϰϱϲϵϻϙϳ", U"ΒΘΦΠΚΡϹΕϺϘͿ"},
    {"Cyrillic", U"абвгдежзийклмнопрстуфхцчшщъыьэюя", U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {"CyrillicExtensions", U"ёђѣҋґӂӏӑԯ", U"ЁЂѢҊҐӁӀӐԮ"},
    {"CapitalsAndOthersStay", U"ABCÀΩЖ€中𝒜", U"ABCÀΩЖ€中𝒜"},
};

class UpperCaseTest : public ::testing::TestWithParam<UpperCase> {};

TEST_P(UpperCaseTest, MapsAsTheTextBoxDoes) {
    EXPECT_EQ(upperCase(GetParam().text), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpperCaseTest, ::testing::ValuesIn(kUpperCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace glyphora::render_cli
