#include "graphics/picture_folder.h"

#include "core/text.h"
#include "core/utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace glyphora::graphics {
namespace {

constexpr std::string_view kPictureExtension = ".bmp";

// Letter case the way a file system that ignores it would see it, from a table of our own so
// that no locale can change which file serves a character. Each range lists upper-case letters
// from first to last, every step-th code point, and how far each lies from its lower-case
// form. Dotted and dotless I (U+0130, U+0131) are left out: they pair differently by language.
// The final sigma folds to sigma, so that both serve capital sigma and each other.
struct CaseRange {
    char32_t first;
    char32_t last;
    char32_t step;
    std::int32_t toLower;
};

constexpr std::array<CaseRange, 18> kCaseRanges{{
    {0x0041, 0x005A, 1, 0x20}, // Basic Latin A-Z
    {0x00C0, 0x00D6, 1, 0x20}, // Latin-1, before the multiplication sign
    {0x00D8, 0x00DE, 1, 0x20}, // Latin-1, after it
    {0x0100, 0x012E, 2, 1},    // Latin Extended-A, in pairs
    {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},
    {0x014A, 0x0176, 2, 1},
    {0x0178, 0x0178, 1, std::int32_t(0x00FF) - 0x0178}, // capital Y with diaeresis
    {0x0179, 0x017D, 2, 1},
    {0x0386, 0x0386, 1, 0x26}, // Greek with tonos
    {0x0388, 0x038A, 1, 0x25},
    {0x038C, 0x038C, 1, 0x40},
    {0x038E, 0x038F, 1, 0x3F},
    {0x0391, 0x03A1, 1, 0x20}, // Greek alpha to rho
    {0x03A3, 0x03AB, 1, 0x20}, // Greek sigma to upsilon with dialytika
    {0x03C2, 0x03C2, 1, 1},    // final sigma
    {0x0400, 0x040F, 1, 0x50}, // Cyrillic with marks
    {0x0410, 0x042F, 1, 0x20}, // Cyrillic A to YA
}};

bool inRange(const CaseRange& r, char32_t c) {
    return c >= r.first && c <= r.last && (c - r.first) % r.step == 0;
}

char32_t foldCase(char32_t c) {
    for (const CaseRange& r : kCaseRanges)
        if (inRange(r, c))
            return char32_t(std::int32_t(c) + r.toLower);
    return c;
}

// Every character that folds to the same letter as c, c itself included.
std::vector<char32_t> caseVariants(char32_t c) {
    const char32_t lower = foldCase(c);
    std::vector<char32_t> variants{lower};
    for (const CaseRange& r : kCaseRanges) {
        const char32_t upper = char32_t(std::int32_t(lower) - r.toLower);
        if (inRange(r, upper))
            variants.push_back(upper);
    }
    return variants;
}

bool isUnicodeScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// A symbolic link counts as what it points to: a link to a file is a file, and a dangling link
// or a link to a folder is no picture.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFromUtf8(path), ec);
}

// Set once, before the window opens, and read by every render after.
std::string& commandLineFolder() {
    static std::string folder;
    return folder;
}

} // namespace

std::string choosePictureFolder(const PictureFolderSources& sources) {
    if (!sources.commandLine.empty())
        return sources.commandLine;
    std::error_code ec;
    if (!sources.user.empty() && std::filesystem::is_directory(pathFromUtf8(sources.user), ec))
        return sources.user;
    return sources.exeFolder + std::string(kPictureSubfolder);
}

std::string absoluteFolder(const std::string& dir) {
    // Without a working folder (it was removed) a relative path is kept as it is: every message
    // then names what the user typed.
    std::error_code ec;
    const std::filesystem::path given = pathFromUtf8(dir);
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    std::string folder = utf8FromPath((ec ? given : absolute).lexically_normal());
    if (!folder.ends_with(kPathSeparator))
        folder += kPathSeparator;
    return folder;
}

void setCommandLinePictureFolder(std::string folder) {
    commandLineFolder() = std::move(folder);
}

std::string pictureFolderFor(const std::string& exeFolder) {
    return choosePictureFolder({commandLineFolder(), userPictureFolder(), exeFolder});
}

bool canNameFile(char32_t c) {
    if (c < 0x20 || !isUnicodeScalar(c))
        return false;
    switch (c) {
    case U'\\':
    case U'/':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return false;
    default:
        return true;
    }
}

// Linux keeps names apart that differ only in case, so several files may match. The exact
// name wins; after it, the matching name that comes first in byte order, so the choice never
// depends on the order in which the folder lists its files. Each candidate name is tested
// directly rather than by listing the folder: a handful of stat calls on names that do not
// exist costs a fraction of reading a folder of a hundred pictures, and nothing is cached.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c) {
    if (!canNameFile(c))
        return std::nullopt;

    std::string exact;
    appendUtf8(exact, c);
    exact += kPictureExtension;
    if (isRegularFile(folder + exact))
        return folder + exact;

    std::vector<std::string> names;
    for (const char32_t variant : caseVariants(c)) {
        for (int mask = 0; mask < 8; ++mask) {
            std::string name;
            appendUtf8(name, variant);
            name += '.';
            name += (mask & 1) ? 'B' : 'b';
            name += (mask & 2) ? 'M' : 'm';
            name += (mask & 4) ? 'P' : 'p';
            if (name != exact)
                names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (isRegularFile(folder + name))
            return folder + name;
    return std::nullopt;
}

} // namespace glyphora::graphics
