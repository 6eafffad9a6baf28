// The registry file's notation on its own: what the parser accepts and refuses, and what the
// writer makes of each value type.
#include "settings/registry_test_helpers.h"

#include <gtest/gtest.h>

#include <variant>

namespace glyphora::settings {
namespace {

// Exercises parseRegistryText and writeRegistryText on strings in memory, with no file on disk.
// Tests that expect a readable text go through parsed(), which turns a ParseError into a test
// failure naming the line and hands back an empty document, so std::get cannot throw. Texts that
// must be refused go straight to the parser in a parameterised test, which compares the reported
// line. The writer is checked by whole-text comparison or by parsing its output again. Key paths
// and the UTF-16 conversions, on which value data rests, are tested directly at the end.
RegistryDocument parsed(std::string_view text) {
    auto result = parseRegistryText(text);
    if (const auto* error = std::get_if<ParseError>(&result))
        ADD_FAILURE() << "line " << error->line << ": " << error->what;
    return std::holds_alternative<RegistryDocument>(result) ? std::get<RegistryDocument>(result)
                                                            : RegistryDocument{};
}

// What the registry editor exports, with its quirks: a byte order mark, CR LF line ends, the
// default value as @, long hex data continued over lines, upper-case hex digits in hand edits.
TEST(RegistryText, ReadsAnExportAsTheRegistryEditorWritesIt) {
    // The bytes of Path are UTF-16LE units spread over three lines: 25,00 is '%', 48,00 is 'H',
    // then 4F, 4d and 45 give 'OME', 25,00 is '%' again and 00,00 ends the string. The parser has
    // to drop the backslash, the line end and the indent between them.
    const std::string text = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                             "\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Quendra]\r\n"
                             "@=\"default\"\r\n"
                             "\"Path\"=hex(2):25,00,48,00,\\\r\n"
                             "  4F,00,4d,00,45,00,\\\r\n"
                             "  25,00,00,00\r\n"
                             "\"Count\"=dword:0000000a\r\n"
                             "\"Short\"=dword:A\r\n"
                             "\"Empty\"=hex:\r\n"
                             "\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin]\r\n"
                             "\r\n";
    const RegistryDocument document = parsed(text);
    // Only the listed keys have entries. Software is implied by both paths but is not counted, and
    // Korrin is kept although it has no values.
    ASSERT_EQ(document.keys().size(), 2u);
    EXPECT_EQ(document.keys()[1].path, "Software\\Quendra\\Korrin");
    EXPECT_TRUE(document.keys()[1].values.empty());
    // An empty name looks up the default value, written as @ in the text.
    ASSERT_NE(document.find("Software\\Quendra", ""), nullptr);
    EXPECT_EQ(*document.find("Software\\Quendra", ""), (Value{kRegSz, utf16z("default")}));
    EXPECT_EQ(*document.find("Software\\Quendra", "Path"), (Value{kRegExpandSz, utf16z("%HOME%")}));
    EXPECT_EQ(*document.find("Software\\Quendra", "Count"), Value::dword(10));
    // One to eight digits make a dword, so A and 0000000a both read as 10; the refusal table below
    // covers none and nine.
    EXPECT_EQ(*document.find("Software\\Quendra", "Short"), Value::dword(10));
    // hex: with nothing after it is a binary value of zero bytes, not a missing value.
    EXPECT_EQ(*document.find("Software\\Quendra", "Empty"), (Value{kRegBinary, {}}));
}

TEST(RegistryText, NamesCompareWithoutRegardToCase) {
    const RegistryDocument document = parsed("Windows Registry Editor Version 5.00\n\n"
                                             "[hkey_current_user\\Software\\Quendra\\Glyphora]\n"
                                             "\"FormVersion\"=\"0\"\n\n");
    EXPECT_TRUE(document.hasKey("SOFTWARE\\quendra\\GLYPHORA"));
    // Software has no line of its own in this text; hasKey also answers true for a parent of a
    // listed key.
    EXPECT_TRUE(document.hasKey("software"));
    // A match has to end at a whole path part. Glyphor is only the start of Glyphora, so a plain
    // prefix comparison would wrongly find it.
    EXPECT_FALSE(document.hasKey("Software\\Quendra\\Glyphor"));
    EXPECT_NE(document.find("software\\QUENDRA\\glyphora", "FORMVERSION"), nullptr);
    EXPECT_EQ(document.find("Software\\Quendra\\Glyphora", "FormVersio"), nullptr);
}

// As an import into the registry would: a key listed twice is one key, a later value wins.
TEST(RegistryText, KeysAndValuesListedTwiceMerge) {
    // B stands between A and a so that the second listing has to be matched against all earlier
    // keys, not just the one before it.
    const RegistryDocument document = parsed("Windows Registry Editor Version 5.00\n\n"
                                             "[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n\n"
                                             "[HKEY_CURRENT_USER\\B]\n\n"
                                             "[HKEY_CURRENT_USER\\a]\n\"X\"=\"3\"\n\n");
    ASSERT_EQ(document.keys().size(), 2u);
    ASSERT_EQ(document.keys()[0].values.size(), 2u);
    // The merged value keeps the spelling and the place of its first listing and takes the data of
    // the last: x stays first, now holding 3.
    EXPECT_EQ(document.keys()[0].values[0].name, "x");
    EXPECT_EQ(document.keys()[0].values[0].value, (Value{kRegSz, utf16z("3")}));
}

// A key of many values merges the same way, its later values found by name among all of them.
TEST(RegistryText, ValuesOfAKeyWithManyListedTwiceMerge) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
    // Writes v0 to v39, each holding its own number. V3 is then repeated in the same listing of
    // the key and V39 in a second listing, so both ways of repeating a value are covered.
    for (int i = 0; i < 40; ++i)
        text += "\"v" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
    text +=
        "\"V3\"=\"late\"\n\n[HKEY_CURRENT_USER\\B]\n\n[HKEY_CURRENT_USER\\a]\n\"V39\"=\"later\"\n";
    const RegistryDocument document = parsed(text);
    ASSERT_EQ(document.keys().size(), 2u);
    const auto& values = document.keys()[0].values;
    // Still 40 values, since neither repeat may add an entry; the indexes below rely on each value
    // having kept its place.
    ASSERT_EQ(values.size(), 40u);
    EXPECT_EQ(values[3].name, "v3");
    EXPECT_EQ(values[3].value, (Value{kRegSz, utf16z("late")}));
    EXPECT_EQ(values[39].value, (Value{kRegSz, utf16z("later")}));
    // The neighbour of a replaced value must be untouched.
    EXPECT_EQ(values[38].value, (Value{kRegSz, utf16z("38")}));
}

// The text is a std::string because some cases hold NUL bytes, at which a C string would end.
// Lines count from 1, and 0 stands for a text with no lines at all. The label becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct BrokenText {
    const char* label;
    std::string text;
    std::size_t line;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenText. Printing the label keeps raw control bytes out of the test output.
void PrintTo(const BrokenText& c, std::ostream* os) {
    *os << c.label;
}

class RegistryTextRefuses : public ::testing::TestWithParam<BrokenText> {};

// The parser's message is shown on a mismatch but not compared, so its wording can change without
// touching the table.
TEST_P(RegistryTextRefuses, WithTheLineOfTheFault) {
    const auto result = parseRegistryText(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    EXPECT_EQ(std::get<ParseError>(result).line, GetParam().line)
        << std::get<ParseError>(result).what;
}

const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, RegistryTextRefuses,
    ::testing::Values(
        BrokenText{"Empty", "", 0},
        BrokenText{"Regedit4", "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n", 1},
        BrokenText{"HeaderWithBlank", "Windows Registry Editor Version 5.00 \n", 1},
        BrokenText{"Utf16Bom", std::string("\xFF\xFEW\0i\0", 6), 1},
        BrokenText{"Garbage", kHead + "hello\n", 4}, BrokenText{"Comment", kHead + "; note\n", 4},
        BrokenText{"ValueBeforeKey", "Windows Registry Editor Version 5.00\n\n\"a\"=\"b\"\n", 3},
        BrokenText{"OtherRoot", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n",
                   3},
        BrokenText{"RootPrefixOnly",
                   "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USERS]\n", 3},
        BrokenText{"KeyDeletion",
                   "Windows Registry Editor Version 5.00\n\n[-HKEY_CURRENT_USER\\K]\n", 3},
        BrokenText{"EmptyKeyPart",
                   "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\\\\B]\n", 3},
        BrokenText{"KeyTrailingSlash",
                   "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\\]\n", 3},
        BrokenText{"KeyUnclosed", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\n",
                   3},
        BrokenText{"NoEquals", kHead + "\"a\"\"b\"\n", 4},
        BrokenText{"SpaceBeforeEquals", kHead + "\"a\" =\"b\"\n", 4},
        BrokenText{"BadEscape", kHead + "\"a\"=\"C:\\dir\"\n", 4},
        BrokenText{"EscapeAtEnd", kHead + "\"a\"=\"x\\\n", 4},
        BrokenText{"TornString", kHead + "\"a\"=\"TRANSLA", 4},
        BrokenText{"TornName", kHead + "\"txtText_Te", 4},
        BrokenText{"TextAfterString", kHead + "\"a\"=\"b\"c\n", 4},
        BrokenText{"NotUtf8", kHead + "\"a\"=\"\xC3\x28\"\n", 4},
        BrokenText{"Surrogate", kHead + "\"a\"=\"\xED\xA0\x80\"\n", 4},
        BrokenText{"Overlong", kHead + "\"\xC0\xAF\"=\"b\"\n", 4},
        BrokenText{"DwordTooLong", kHead + "\"a\"=dword:000000001\n", 4},
        BrokenText{"DwordEmpty", kHead + "\"a\"=dword:\n", 4},
        BrokenText{"DwordNotHex", kHead + "\"a\"=dword:0000000g\n", 4},
        BrokenText{"HexNotHex", kHead + "\"a\"=hex:0g\n", 4},
        BrokenText{"HexOneDigit", kHead + "\"a\"=hex:1,02\n", 4},
        BrokenText{"HexThreeDigits", kHead + "\"a\"=hex:012\n", 4},
        BrokenText{"HexTrailingComma", kHead + "\"a\"=hex:01,\n", 4},
        BrokenText{"HexBlankInside", kHead + "\"a\"=hex:01, 02\n", 4},
        BrokenText{"HexTornContinuation", kHead + "\"a\"=hex:01,\\\n", 4},
        BrokenText{"HexContinuationIntoValue", kHead + "\"a\"=hex:01,\\\n\"b\"=\"c\"\n", 5},
        BrokenText{"HexTypeEmpty", kHead + "\"a\"=hex():01\n", 4},
        BrokenText{"HexTypeTooLong", kHead + "\"a\"=hex(100000000):01\n", 4},
        BrokenText{"HexTypeUnclosed", kHead + "\"a\"=hex(2:01\n", 4},
        BrokenText{"UnknownNotation", kHead + "\"a\"=qword:01\n", 4},
        BrokenText{"Nul", kHead + std::string("\0\0\0", 3), 4}),
    [](const auto& info) { return std::string(info.param.label); });

// A canonical file reads and writes back byte for byte, every type in its own notation.
TEST(RegistryText, WritesBackWhatItReadsByteForByte) {
    // The 50 bytes are laid out by hand to pin where the writer breaks lines. The opening "L"=hex:
    // takes 8 characters and 23 bytes with their commas take 69, which makes 77 before the
    // backslash.
    std::string longHex = "\"L\"=hex:";
    for (int i = 0; i < 23; ++i)
        longHex += "ab,";
    longHex += "\\\n  ";
    // A continuation line starts with two blanks, so 25 bytes fill it to the same 77 characters;
    // the last two bytes go on a third line.
    for (int i = 0; i < 25; ++i)
        longHex += "cd,";
    longHex += "\\\n  ef,01\n";
    // Strings normally appear in quotes, but Lines holds 61,00,0a,00,00,00, an 'a', a line feed
    // and the terminator. A quoted string cannot span lines, so it is written as hex(1) instead.
    // Type numbers without a notation of their own, such as 12345678, must survive unchanged.
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER]\n"
                             "\"AtRoot\"=\"1\"\n\n"
                             "[HKEY_CURRENT_USER\\Software]\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Quendra]\n"
                             "@=\"\"\n"
                             "\"Esc \\\"q\\\"\"=\"C:\\\\dir\\\\\"\n"
                             "\"Uni\"=\"Grüße €𝄞\"\n"
                             "\"D\"=dword:ffffffff\n"
                             "\"Bin\"=hex:00,ff\n"
                             "\"Exp\"=hex(2):25,00,00,00\n"
                             "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
                             "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"
                             "\"None\"=hex(0):\n"
                             "\"Odd\"=hex(12345678):7f\n"
                             "\"Lines\"=hex(1):61,00,0a,00,00,00\n" +
                             longHex + "\n";
    EXPECT_EQ(writeRegistryText(parsed(text)), text);
}

// A name too long for any byte on its first line moves all data to continuation lines.
TEST(RegistryText, LongNameStartsTheDataOnTheNextLine) {
    // With 90 letters, two quotes and =hex: the first line is already 97 characters long, past the
    // 77 at which the writer breaks.
    const std::string name(90, 'N');
    RegistryDocument document;
    document.setValue("K", name, Value{kRegBinary, {1, 2}});
    const std::string text = writeRegistryText(document);
    EXPECT_NE(text.find("\"" + name + "\"=hex:\\\n  01,02\n"), std::string::npos) << text;
    // The parser must therefore accept a backslash directly after the colon, with no byte before
    // it.
    EXPECT_EQ(*parsed(text).find("K", name), (Value{kRegBinary, {1, 2}}));
}

// Keys and their parents are added where an export of the tree would list them.
TEST(RegistryText, NewKeysGoBelowTheirParents) {
    // Zeta comes before Deep here, and the expected text keeps that order: existing keys are not
    // sorted. Deep and Deep\Below have no lines yet.
    RegistryDocument document = parsed("Windows Registry Editor Version 5.00\n\n"
                                       "[HKEY_CURRENT_USER\\Software]\n\n"
                                       "[HKEY_CURRENT_USER\\Software\\Alpha]\n\n"
                                       "[HKEY_CURRENT_USER\\Zeta]\n\n"
                                       "[HKEY_CURRENT_USER\\Deep\\Below\\Key]\n\n");
    // Quendra goes after Alpha, the last key under Software, and before Zeta. The lower-case
    // software matches the existing key, whose spelling stays.
    document.ensureKey("software\\Quendra\\Korrin\\For Fun");
    // The missing parents go directly above the key that implied them, spelled Deep as in its path
    // and not DEEP as asked for here.
    document.ensureKey("DEEP\\Below");
    // The empty path is HKEY_CURRENT_USER itself, which is written ahead of all other keys.
    document.setValue("", "AtRoot", Value::dword(1));
    EXPECT_EQ(writeRegistryText(document),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER]\n"
              "\"AtRoot\"=dword:00000001\n\n"
              "[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Alpha]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quendra]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For Fun]\n\n"
              "[HKEY_CURRENT_USER\\Zeta]\n\n"
              "[HKEY_CURRENT_USER\\Deep]\n\n"
              "[HKEY_CURRENT_USER\\Deep\\Below]\n\n"
              "[HKEY_CURRENT_USER\\Deep\\Below\\Key]\n\n");
}

TEST(RegistryText, KeyPathsAreNormalised) {
    EXPECT_EQ(normaliseKeyPath("Software\\Quendra\\Korrin\\For Fun\\"),
              "Software\\Quendra\\Korrin\\For Fun");
    EXPECT_EQ(normaliseKeyPath(""), "");
    // One trailing backslash is dropped, which leaves the empty path of the root.
    EXPECT_EQ(normaliseKeyPath("\\"), "");
    // Only one is dropped: A and two backslashes still end in an empty part, which is refused like
    // the empty parts in the next two cases.
    EXPECT_EQ(normaliseKeyPath("A\\\\"), std::nullopt);
    EXPECT_EQ(normaliseKeyPath("A\\\\B"), std::nullopt);
    EXPECT_EQ(normaliseKeyPath("\\A"), std::nullopt);
    // A key's path stands on a single line between brackets, so a line end in it could not be read
    // back.
    EXPECT_EQ(normaliseKeyPath("A\nB"), std::nullopt);
    EXPECT_EQ(normaliseKeyPath("\xFF"), std::nullopt);
}

TEST(RegistryText, Utf16RoundTripsAndRefusesUnpairedSurrogates) {
    // The characters take one, two, three and four bytes in UTF-8. The last, U+1D11E, needs a
    // surrogate pair: less 0x10000 it is 0xD11E, whose upper ten bits 0x34 give D834 and lower ten
    // bits 0x11E give DD1E, stored low byte first as 34 D8 1E DD.
    const std::string text = "aé€𝄞";
    const auto bytes = utf8ToUtf16le(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              (std::vector<std::uint8_t>{0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x34, 0xD8, 0x1E, 0xDD}));
    EXPECT_EQ(utf16leToUtf8(*bytes), text);
    // A high surrogate with nothing after it, then a low one with no high one before it, then half
    // a unit: each makes the whole conversion fail instead of yielding a replacement character.
    EXPECT_EQ(utf16leToUtf8(std::vector<std::uint8_t>{0x34, 0xD8}), std::nullopt);
    EXPECT_EQ(utf16leToUtf8(std::vector<std::uint8_t>{0x1E, 0xDD, 0x61, 0}), std::nullopt);
    EXPECT_EQ(utf16leToUtf8(std::vector<std::uint8_t>{0x61}), std::nullopt);
    EXPECT_EQ(utf8ToUtf16le("\xF4\x90\x80\x80"), std::nullopt); // beyond U+10FFFF
}

} // namespace
} // namespace glyphora::settings
