#include "graphics/bmp_writer.h"
#include "graphics/picture_folder.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

std::vector<std::uint8_t> tinyPicture() {
    return encodeBmp(Bitmap{1, 1, {rgb(10, 20, 30)}, 0, 24}, 24);
}

enum class Kind { File, Folder, LinkToFile, LinkToFolder, DanglingLink };

struct Entry {
    Kind kind;
    const char* name; // UTF-8
};

void make(const ScratchDir& dir, const Entry& e) {
    const fs::path p = dir.path() / e.name;
    switch (e.kind) {
    case Kind::File:
        dir.write(e.name, tinyPicture());
        break;
    case Kind::Folder:
        fs::create_directory(p);
        break;
    case Kind::LinkToFile:
        dir.write("target-file", tinyPicture());
        fs::create_symlink("target-file", p);
        break;
    case Kind::LinkToFolder:
        fs::create_directory(dir.path() / "target-folder");
        fs::create_symlink("target-folder", p);
        break;
    case Kind::DanglingLink:
        fs::create_symlink("nowhere.bmp", p);
        break;
    }
}

struct LookupCase {
    const char* label;
    std::vector<Entry> entries;
    char32_t c;
    const char* expected; // file name found, or nullptr for no picture
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFileThatServesTheCharacter) {
    const LookupCase& t = GetParam();
    ScratchDir dir;
    for (const Entry& e : t.entries)
        make(dir, e);
    const auto found = findLetterPicture(dir.folder(), t.c);
    if (t.expected) {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, dir.folder() + t.expected);
    } else {
        EXPECT_FALSE(found.has_value()) << *found;
    }
}

constexpr Kind F = Kind::File;

const LookupCase kLookupCases[] = {
    {"Exact", {{F, "A.bmp"}}, U'A', "A.bmp"},
    {"LowerFileServesUpper", {{F, "a.bmp"}}, U'A', "a.bmp"},
    {"UpperFileServesLower", {{F, "A.bmp"}}, U'a', "A.bmp"},
    {"UpperExtension", {{F, "A.BMP"}}, U'A', "A.BMP"},
    {"MixedCase", {{F, "q.bMp"}}, U'Q', "q.bMp"},
    {"DigitUpperExtension", {{F, "7.BMP"}}, U'7', "7.BMP"},
    {"ExactWinsOverLower", {{F, "a.bmp"}, {F, "A.bmp"}}, U'A', "A.bmp"},
    {"ExactWinsOverUpper", {{F, "A.bmp"}, {F, "a.bmp"}}, U'a', "a.bmp"},
    {"ExactWinsOverUpperExtension", {{F, "b.BMP"}, {F, "b.bmp"}}, U'b', "b.bmp"},
    {"OtherwiseFirstInByteOrder", {{F, "a.bmp"}, {F, "a.BMP"}, {F, "A.Bmp"}}, U'A', "A.Bmp"},
    {"OtherwiseFirstInByteOrder2", {{F, "a.bmp"}, {F, "a.BMP"}}, U'A', "a.BMP"},
    {"OtherLetter", {{F, "B.bmp"}}, U'A', nullptr},
    {"NameLonger", {{F, "AA.bmp"}, {F, "A.bmp.bmp"}, {F, "A.bmpx"}}, U'A', nullptr},
    {"NameShorter", {{F, "A.bm"}, {F, "A"}, {F, "Abmp"}}, U'A', nullptr},
    {"OtherExtension", {{F, "A.png"}, {F, "A.dib"}}, U'A', nullptr},
    {"Latin1LowerServesUpper", {{F, "é.bmp"}}, U'É', "é.bmp"},
    {"Latin1UpperServesLower", {{F, "Ø.bmp"}}, U'ø', "Ø.bmp"},
    {"Latin1Thorn", {{F, "þ.BMP"}}, U'Þ', "þ.BMP"},
    {"YDiaeresisPairsAcrossBlocks", {{F, "ÿ.bmp"}}, U'\u0178', "ÿ.bmp"},
    {"YDiaeresisPairsBack", {{F, "Ÿ.bmp"}}, U'ÿ', "Ÿ.bmp"},
    {"AccentIsNotCase", {{F, "e.bmp"}, {F, "E.bmp"}}, U'É', nullptr},
    {"MultiplicationSignHasNoCase", {{F, "÷.bmp"}}, U'×', nullptr},
    {"SharpSHasNoCapital", {{F, "ÿ.bmp"}, {F, "S.bmp"}}, U'ß', nullptr},
    {"LatinExtendedA", {{F, "ž.bmp"}}, U'Ž', "ž.bmp"},
    {"LatinExtendedAOddPairs", {{F, "Ł.bmp"}}, U'ł', "Ł.bmp"},
    {"DottedCapitalIIsLeftAlone", {{F, "i.bmp"}, {F, "I.bmp"}}, U'\u0130', nullptr},
    {"Greek", {{F, "ω.bmp"}}, U'Ω', "ω.bmp"},
    {"GreekTonos", {{F, "ώ.bmp"}}, U'Ώ', "ώ.bmp"},
    {"GreekFinalSigmaServesCapital", {{F, "ς.bmp"}}, U'Σ', "ς.bmp"},
    {"GreekSigmaServesFinalSigma", {{F, "σ.bmp"}}, U'ς', "σ.bmp"},
    {"Cyrillic", {{F, "д.bmp"}}, U'Д', "д.bmp"},
    {"CyrillicIo", {{F, "Ё.bmp"}}, U'ё', "Ё.bmp"},
    {"LatinIsNotCyrillic", {{F, "A.bmp"}}, U'А', nullptr},
    {"Cjk", {{F, "水.bmp"}}, U'水', "水.bmp"},
    {"OutsideTheBasicPlane", {{F, "😀.bmp"}}, U'😀', "😀.bmp"},
    {"Space", {{F, " .bmp"}}, U' ', " .bmp"},
    {"SpaceWithoutPicture", {{F, "blank.bmp"}}, U' ', nullptr},
    {"FullStop", {{F, "..bmp"}}, U'.', "..bmp"},
    {"Ampersand", {{F, "&.bmp"}}, U'&', "&.bmp"},
    {"Delete", {{F, "\x7f.bmp"}}, U'\x7f', "\x7f.bmp"},
    {"FolderIsNoPicture", {{Kind::Folder, "A.bmp"}}, U'A', nullptr},
    {"FolderSkippedForFile", {{Kind::Folder, "A.bmp"}, {F, "a.bmp"}}, U'A', "a.bmp"},
    {"LinkToFileCounts", {{Kind::LinkToFile, "A.bmp"}}, U'A', "A.bmp"},
    {"LinkToFolderIsNoPicture", {{Kind::LinkToFolder, "A.bmp"}}, U'A', nullptr},
    {"DanglingLinkIsNoPicture", {{Kind::DanglingLink, "A.bmp"}}, U'A', nullptr},
    {"DanglingLinkSkippedForFile", {{Kind::DanglingLink, "a.bmp"}, {F, "A.BMP"}}, U'a', "A.BMP"},
};

INSTANTIATE_TEST_SUITE_P(PictureFolder, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Each character that cannot stand in a Windows file name has no picture, even where Linux
// lets a file bear its name. NUL and "/" cannot be in a Linux name at all.
class Unnameable : public ::testing::TestWithParam<char32_t> {};

TEST_P(Unnameable, HasNoPictureWhateverTheFolderHolds) {
    const char32_t c = GetParam();
    ScratchDir dir;
    if (c != U'/' && c != 0)
        dir.write(std::string(1, char(c)) + ".bmp", tinyPicture());
    dir.write("blank.bmp", tinyPicture());
    EXPECT_FALSE(canNameFile(c));
    EXPECT_FALSE(findLetterPicture(dir.folder(), c).has_value());
}

std::vector<char32_t> unnameableCharacters() {
    std::vector<char32_t> cs{U'\\', U'/', U':', U'*', U'?', U'"', U'<', U'>', U'|'};
    for (char32_t c = 0; c < 32; ++c)
        cs.push_back(c);
    return cs;
}

INSTANTIATE_TEST_SUITE_P(PictureFolder, Unnameable, ::testing::ValuesIn(unnameableCharacters()),
                         [](const auto& info) { return "U" + std::to_string(info.param); });

TEST(PictureFolder, CodePointsOutsideUnicodeHaveNoPicture) {
    ScratchDir dir;
    for (const char32_t c :
         {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        EXPECT_FALSE(canNameFile(c)) << std::uint32_t(c);
        EXPECT_FALSE(findLetterPicture(dir.folder(), c).has_value()) << std::uint32_t(c);
    }
    for (const char32_t c :
         {U' ', U'.', U'&', U'\'', U'~', U'\x7f', U'\uD7FF', U'\uE000', U'\U0010FFFF'})
        EXPECT_TRUE(canNameFile(c)) << std::uint32_t(c);
}

// The folder is looked at afresh on every call: pictures added, renamed and removed show at once.
TEST(PictureFolder, SeesTheFolderAsItIsNow) {
    ScratchDir dir;
    EXPECT_FALSE(findLetterPicture(dir.folder(), U'K').has_value());
    dir.write("k.bmp", tinyPicture());
    EXPECT_EQ(findLetterPicture(dir.folder(), U'K'), dir.folder() + "k.bmp");
    fs::rename(dir.path() / "k.bmp", dir.path() / "K.BMP");
    EXPECT_EQ(findLetterPicture(dir.folder(), U'K'), dir.folder() + "K.BMP");
    fs::remove(dir.path() / "K.BMP");
    EXPECT_FALSE(findLetterPicture(dir.folder(), U'K').has_value());
}

// Existence is all that counts: a picture that cannot be read is still found, and its load then
// reports the error.
TEST(PictureFolder, UnreadableFileCountsAsPresent) {
    ScratchDir dir;
    const fs::path p = dir.write("R.bmp", std::string("not a bitmap"));
    fs::permissions(p, fs::perms::none);
    EXPECT_EQ(findLetterPicture(dir.folder(), U'R'), dir.folder() + "R.bmp");
}

TEST(PictureFolder, MissingFolderHasNoPictures) {
    ScratchDir dir;
    EXPECT_FALSE(findLetterPicture(dir.folder() + "img/", U'A').has_value());
}

TEST(PictureFolder, ExecutableFolderHoldsTheRunningProgram) {
    const std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // Links resolved: the folder is its own canonical form.
    EXPECT_EQ(fs::canonical(folder).string() + "/", folder);
    EXPECT_TRUE(fs::equivalent(folder + program_invocation_short_name, "/proc/self/exe"));
}

} // namespace
} // namespace glyphora::graphics
