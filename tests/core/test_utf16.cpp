// UTF-8 and UTF-16 at the boundary of the Windows API, and paths made from UTF-8 text.
#include "core/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace glyphora {
namespace {

// Sends a table of matching texts through toWide and fromWide, gives both functions broken text,
// and last takes names through a path and back.
struct Utf16Case {
    const char* label;
    std::string utf8;
    std::wstring utf16;
};

class Utf16 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16, ConvertsBothWays) {
    EXPECT_EQ(toWide(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(fromWide(GetParam().utf16), GetParam().utf8);
}

// The characters outside ASCII stand as bytes and code units, so the source file's encoding has no
// say. NulInside gives its length, 3, because a bare literal would end at the NUL.
const Utf16Case kUtf16Cases[] = {
    {"Empty", "", L""},
    {"Ascii", "A.bmp", L"A.bmp"},
    {"Latin1", "\xC3\xA9.bmp", {0x00E9, L'.', L'b', L'm', L'p'}},
    {"Cjk", "\xE6\xB0\xB4", {0x6C34}},
    {"LastOfTheBasicPlane", "\xEF\xBF\xBF", {0xFFFF}},
    {"SurrogatePair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    {"NulInside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(Core, Utf16, ::testing::ValuesIn(kUtf16Cases),
                         [](const auto& info) { return std::string(info.param.label); });

// What has no counterpart on the other side becomes U+FFFD, and the rest goes on.
TEST(Utf16, BrokenTextBecomesTheReplacementCharacter) {
    EXPECT_EQ(toWide("a\xC3"), (std::wstring{L'a', 0xFFFD}));
    // These three bytes would encode the surrogate D800, which UTF-8 forbids, so each byte is
    // replaced on its own and z survives.
    EXPECT_EQ(toWide("\xED\xA0\x80z"), (std::wstring{0xFFFD, 0xFFFD, 0xFFFD, L'z'}));
    EXPECT_EQ(fromWide(std::wstring{L'a', 0xD83D}), "a\xEF\xBF\xBD");
    EXPECT_EQ(fromWide(std::wstring{0xDE00, L'b'}), "\xEF\xBF\xBD"
                                                    "b");
    // Low half before high half makes no pair, so each is replaced alone.
    EXPECT_EQ(fromWide(std::wstring{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16, PathsKeepTheirText) {
    for (const std::string text : {"img", "\xC3\xA9.bmp", "\xE6\xB0\xB4 \xF0\x9F\x98\x80.bmp"}) {
        const std::filesystem::path path = pathFromUtf8(text);
        EXPECT_EQ(utf8FromPath(path), text);
        // No text holds a separator, so the last component is the whole path.
        EXPECT_EQ(utf8FromPath(path.filename()), text);
    }
}

} // namespace
} // namespace glyphora
