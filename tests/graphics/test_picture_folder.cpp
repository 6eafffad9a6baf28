/*
 * Checks how a character is turned into the path of its picture in a folder, and which characters
 * can have one at all. The table-driven tests fill a new scratch folder from a row's entries, ask
 * findLetterPicture for one character and compare the path text, or expect no result. Rows that
 * hold on any system stand here, while those that depend on how the system matches names come from
 * platformLookupCases. Further tests change the folder between calls, or leave it out altogether,
 * to show that the answer follows the disk.
 */
#include "core/utf16.h"
#include "graphics/bmp_writer.h"
#include "graphics/picture_folder.h"
#include "picture_folder_cases.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace glyphora::graphics {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

} // namespace

// A valid one-pixel picture, enough because the lookup goes by name and not by content. It stands
// outside the unnamed namespaces, so it has external linkage and other test files can link to it.
std::vector<std::uint8_t> tinyPicture() {
    return encodeBmp(Bitmap{1, 1, {rgb(10, 20, 30)}, 0, 24}, 24);
}

namespace {

// Puts one entry of a case on disk. Link targets are relative, so they resolve inside the scratch
// folder, and their names do not end in .bmp, so a target cannot itself be taken for a letter's
// picture.
void make(const ScratchDir& dir, const Entry& e) {
    const fs::path p = dir.path() / pathFromUtf8(e.name);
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
        // No entry of this name is made here, so the link exists but following it fails.
        fs::create_symlink("nowhere.bmp", p);
        break;
    }
}

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFileThatServesTheCharacter) {
    const LookupCase& t = GetParam();
    ScratchDir dir;
    for (const Entry& e : t.entries)
        make(dir, e);
    const auto found = findLetterPicture(dir.folder(), t.c);
    if (t.expected) {
        ASSERT_TRUE(found.has_value());
        // Compares the text of the path, not the identity of the file: where case is ignored, this
        // pins down which spelling comes back.
        EXPECT_EQ(*found, dir.folder() + t.expected);
    } else {
        EXPECT_FALSE(found.has_value()) << *found;
    }
}

// The last column is the expected file name, nullptr meaning no picture. Several rows guard
// against a careless case rule: × (0xD7) and ÷ (0xF7) lie 0x20 apart just as A and a do, and so do
// ß (0xDF) and ÿ (0xFF), yet neither pair is one letter in two cases. The name is the character
// plus .bmp, so a full stop gives "..bmp".
const LookupCase kLookupCases[] = {
    {"Exact", {{F, "A.bmp"}}, U'A', "A.bmp"},
    {"OtherLetter", {{F, "B.bmp"}}, U'A', nullptr},
    {"NameLonger", {{F, "AA.bmp"}, {F, "A.bmp.bmp"}, {F, "A.bmpx"}}, U'A', nullptr},
    {"NameShorter", {{F, "A.bm"}, {F, "A"}, {F, "Abmp"}}, U'A', nullptr},
    {"OtherExtension", {{F, "A.png"}, {F, "A.dib"}}, U'A', nullptr},
    {"Latin1Exact", {{F, "é.bmp"}}, U'é', "é.bmp"},
    {"AccentIsNotCase", {{F, "e.bmp"}, {F, "E.bmp"}}, U'É', nullptr},
    {"MultiplicationSignHasNoCase", {{F, "÷.bmp"}}, U'×', nullptr},
    {"SharpSHasNoCapital", {{F, "ÿ.bmp"}, {F, "S.bmp"}}, U'ß', nullptr},
    {"LatinIsNotCyrillic", {{F, "A.bmp"}}, U'А', nullptr},
    {"Cjk", {{F, "水.bmp"}}, U'水', "水.bmp"},
    {"OutsideTheBasicPlane", {{F, "😀.bmp"}}, U'😀', "😀.bmp"},
    {"Space", {{F, " .bmp"}}, U' ', " .bmp"},
    {"SpaceWithoutPicture", {{F, "blank.bmp"}}, U' ', nullptr},
    {"FullStop", {{F, "..bmp"}}, U'.', "..bmp"},
    {"Ampersand", {{F, "&.bmp"}}, U'&', "&.bmp"},
    {"Delete", {{F, "\x7f.bmp"}}, U'\x7f', "\x7f.bmp"},
    {"FolderIsNoPicture", {{Kind::Folder, "A.bmp"}}, U'A', nullptr},
};

INSTANTIATE_TEST_SUITE_P(PictureFolder, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.label); });
// The same test body runs on the system's own rows; the differing prefix keeps the two sets of
// test names apart.
INSTANTIATE_TEST_SUITE_P(ThisSystem, Lookup, ::testing::ValuesIn(platformLookupCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Each character that cannot stand in a Windows file name has no picture; where Linux lets a
// file bear its name, that file is tested beside this file.
class Unnameable : public ::testing::TestWithParam<char32_t> {};

TEST_P(Unnameable, HasNoPicture) {
    const char32_t c = GetParam();
    ScratchDir dir;
    // With a blank picture present, an empty result also shows that the lookup does not fall back
    // to it.
    dir.write("blank.bmp", tinyPicture());
    EXPECT_FALSE(canNameFile(c));
    EXPECT_FALSE(findLetterPicture(dir.folder(), c).has_value());
}

// Nine punctuation marks and the 32 control codes 0 to 31, which makes 41 cases. Delete (0x7F) is
// not among them, since it can name a file.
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
    // Both ends of the surrogate range, the first value past Unicode and the largest 32-bit value.
    for (const char32_t c :
         {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        EXPECT_FALSE(canNameFile(c)) << std::uint32_t(c);
        EXPECT_FALSE(findLetterPicture(dir.folder(), c).has_value()) << std::uint32_t(c);
    }
    // The nearest valid neighbours of those limits, such as U+D7FF just below the surrogates and
    // U+E000 just above, so a bound that is off by one fails here.
    for (const char32_t c :
         {U' ', U'.', U'&', U'\'', U'~', U'\x7f', U'\uD7FF', U'\uE000', U'\U0010FFFF'})
        EXPECT_TRUE(canNameFile(c)) << std::uint32_t(c);
}

// The folder is looked at afresh on every call: pictures added, renamed and removed show at once.
TEST(PictureFolder, SeesTheFolderAsItIsNow) {
    ScratchDir dir;
    EXPECT_FALSE(findLetterPicture(dir.folder(), U'K').has_value());
    dir.write("K.bmp", tinyPicture());
    EXPECT_EQ(findLetterPicture(dir.folder(), U'K'), dir.folder() + "K.bmp");
    fs::rename(dir.path() / "K.bmp", dir.path() / "Q.bmp");
    EXPECT_FALSE(findLetterPicture(dir.folder(), U'K').has_value());
    EXPECT_EQ(findLetterPicture(dir.folder(), U'Q'), dir.folder() + "Q.bmp");
    fs::remove(dir.path() / "Q.bmp");
    EXPECT_FALSE(findLetterPicture(dir.folder(), U'Q').has_value());
}

// Existence is all that counts: a picture that cannot be read is still found, and its load then
// reports the error.
TEST(PictureFolder, UnreadableFileCountsAsPresent) {
    ScratchDir dir;
    const fs::path p = dir.write("R.bmp", std::string("not a bitmap"));
    // The content is no bitmap either, so a lookup that decoded the file would fail even where
    // this change does not stop reading.
    fs::permissions(p, fs::perms::none);
    EXPECT_EQ(findLetterPicture(dir.folder(), U'R'), dir.folder() + "R.bmp");
}

TEST(PictureFolder, MissingFolderHasNoPictures) {
    ScratchDir dir;
    // The img folder is never created; the lookup must give an empty result and not throw.
    EXPECT_FALSE(findLetterPicture(dir.folder() + "img/", U'A').has_value());
}

} // namespace
} // namespace glyphora::graphics
