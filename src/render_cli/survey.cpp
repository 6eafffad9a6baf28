/*
 * Surveys a picture folder and words the result as a report. surveyPictureFolder lists the folder
 * and runs one Surveyor over it, first the letter pictures and then the sequence subfolder, both
 * adding to the same FolderSurvey. Each pass sorts out the files that cannot serve a text, groups
 * the rest by case folding, and asks the picture lookup which file of a group is used. The notes
 * are sorted by name at the end, once both passes have added theirs. checkReport and surveyPasses
 * then work from the finished survey alone, without touching the disk.
 */
#include "render_cli/survey.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "core/utf16.h"
#include "graphics/bmp_reader.h"
#include "graphics/picture_folder.h"
#include "render/layout.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

namespace glyphora::render_cli {
namespace {

constexpr std::string_view kBmp = ".bmp";

// Both flags stay false for an entry that is neither a regular file nor a folder, and for one
// whose type cannot be read. A symbolic link counts as what it points to.
struct Entry {
    std::string name;
    bool file = false;
    bool folder = false;
};

// The folder's entries in byte order of their names; nullopt when it cannot be listed.
std::optional<std::vector<Entry>> listFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(pathFromUtf8(folder), ec);
    if (ec)
        return std::nullopt;
    std::vector<Entry> entries;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        entries.push_back({utf8FromPath(it->path().filename()), it->is_regular_file(typeError),
                           it->is_directory(typeError)});
    }
    // A directory is listed in no fixed order. Sorting makes the first name of each clash, and so
    // the report, the same on every run: "K.bmp" comes before "k.bmp".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// The name must be longer than the extension, so a file called just ".bmp" does not count and at
// least one byte is left to name a character. "A.BMP" passes, as case is ignored.
bool hasBmpExtension(std::string_view name) {
    return name.size() > kBmp.size() &&
           unicode::asciiEqualIgnoringCase(name.substr(name.size() - kBmp.size()), kBmp);
}

// The characters that name a picture file: the name without ".bmp", nullopt when it is not
// UTF-8.
std::optional<std::u32string> namedCharacters(std::string_view name) {
    // Call this only for a name that passed hasBmpExtension: on a shorter name the unsigned
    // subtraction would wrap. Strict mode is what gives nullopt for bad UTF-8.
    return unicode::fromUtf8(name.substr(0, name.size() - kBmp.size()), unicode::Mode::Strict);
}

// At least four digits, more when needed: U+0041, U+1F600. Even eight hexadecimal digits with "U+"
// and the end mark take 11 bytes, within the buffer.
std::string codePoint(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    return buffer;
}

// A space is spelled out because it could not be seen in a report line.
std::string shownCharacter(char32_t c) {
    return c == U' ' ? std::string("space") : unicode::toUtf8(std::u32string_view(&c, 1));
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// Collects the survey over two passes, letters and sequences, that share the picture count and the
// lists of notes. Names are recorded relative to the folder, a sequence's with its subfolder.
class Surveyor {
public:
    Surveyor(const std::string& folder, bool readPictures)
        : folder_(folder), readPictures_(readPictures) {}

    void letters(const std::vector<Entry>& entries);
    void sequences(const std::vector<Entry>& entries);

    FolderSurvey survey;

private:
    void readPicture(const std::string& name);
    void unreachable(const std::string& name, std::string why) {
        survey.unreachable.push_back({name, std::move(why)});
    }
    // Drops the folder from a path the lookup returned: with folder "pics/", "pics/A.bmp" gives
    // "A.bmp". The lookup must have been given the same folder_, or the wrong number of bytes is
    // cut.
    std::string nameIn(const std::string& path) const { return path.substr(folder_.size()); }

    // Held by reference, so the caller's string must outlive the Surveyor. It must end in a
    // separator, since names are appended to it directly.
    const std::string& folder_;
    bool readPictures_;
};

void Surveyor::readPicture(const std::string& name) {
    // Counted before the picture is read, so the total includes files that fail to read and is the
    // same when readPictures is off.
    ++survey.pictureFiles;
    if (!readPictures_)
        return;
    graphics::Bitmap picture;
    try {
        picture = graphics::loadBmpFile(folder_ + name);
    } catch (const Exception& e) {
        survey.unreadable.push_back({name, e.message()});
        // A picture that did not load has no size to judge, so it gets no size note.
        return;
    }
    const int longer = std::max(picture.width, picture.height);
    const int shorter = std::min(picture.width, picture.height);
    const std::string size = std::to_string(picture.width) + " x " + std::to_string(picture.height);
    // A picture gets at most one size note, from the first test that holds. 100 x 50 is not far
    // from square, since 100 is not over 2 * 50, but 101 x 50 is. A picture both long and large is
    // reported only for its shape.
    if (longer == 0)
        survey.oddSizes.push_back({name, "empty: the cell shows only the background"});
    else if (longer > kFarFromSquareFactor * shorter)
        survey.oddSizes.push_back({name, size + ", far from square (one side over " +
                                             std::to_string(kFarFromSquareFactor) +
                                             " times the other)"});
    else if (longer > kLargePictureFactor * render::kCellSize)
        survey.oddSizes.push_back(
            {name, size + ", much larger than a cell (over " +
                       std::to_string(kLargePictureFactor * render::kCellSize) +
                       " pixels a side)"});
}

// A letter picture serves the characters of a text that fold as its name does; a text is upper
// case, so only the characters that upper case keeps can reach it. Which file serves each is
// what the lookup itself picks.
void Surveyor::letters(const std::vector<Entry>& entries) {
    std::map<char32_t, std::vector<std::string>> byFolding;
    for (const Entry& entry : entries) {
        // The subfolder constant ends in a separator, so one is added to the entry's name before
        // comparing. The folder is passed over without a note because sequences() surveys its
        // contents.
        if (entry.folder && entry.name + std::string(1, graphics::kPathSeparator) ==
                                std::string(graphics::kSequenceSubfolder))
            continue;
        if (entry.folder) {
            // Other folders are ignored; only one named like a picture is worth a note, since
            // someone may expect it to be shown.
            if (hasBmpExtension(entry.name))
                unreachable(entry.name, "a folder, not a file");
            continue;
        }
        if (!entry.file)
            continue;
        // Tested before the extension and the length of the name, which would otherwise class the
        // blank picture as a misnamed letter. The comparison is exact, case included.
        if (entry.name == graphics::kBlankPictureName) {
            survey.hasBlank = true;
            readPicture(entry.name);
            continue;
        }
        if (!hasBmpExtension(entry.name)) {
            unreachable(entry.name, "not a .bmp file");
            continue;
        }
        readPicture(entry.name);
        // The first reason that applies is the one reported. A name as long as a sequence's gets
        // its own note, since the file may only be lying in the wrong folder. Names that pass are
        // grouped by folding, so that "K.bmp" and "k.bmp" meet in one group.
        const auto characters = namedCharacters(entry.name);
        if (!characters)
            unreachable(entry.name, "the name is not UTF-8");
        else if (characters->size() >= graphics::kMinSequenceLength &&
                 characters->size() <= graphics::kMaxSequenceLength)
            unreachable(entry.name, "a picture of " + std::to_string(characters->size()) +
                                        " characters belongs in " +
                                        std::string(graphics::kSequenceSubfolder));
        else if (characters->size() != 1)
            unreachable(entry.name, "a letter picture is named by one character");
        else if (!graphics::canNameFile(characters->front()))
            unreachable(entry.name, "no text shows " + codePoint(characters->front()));
        else
            byFolding[unicode::simpleFold(characters->front())].push_back(entry.name);
    }

    for (const auto& [folding, names] : byFolding) {
        const char32_t named = unicode::fromUtf8(names.front()).front();
        std::vector<std::string> used;
        // One file can serve several characters. U+212A, the Kelvin sign, folds to k as K does,
        // and upper case changes neither, so k.bmp can serve both. The letter k itself is skipped,
        // because a text turns it into K before the lookup.
        for (const char32_t c : unicode::foldEquivalents(named)) {
            if (unicode::simpleUpper(c) != c)
                continue;
            const std::string name = nameIn(*graphics::findLetterPicture(folder_, c));
            survey.characters.push_back({std::u32string(1, c), name});
            // Each served character gets its own clash note, filed under the group's first name,
            // since the lookup is asked separately for each and may pick differently.
            if (names.size() > 1)
                survey.clashes.push_back(
                    {names.front(),
                     joinNames(names) + " serve " + shownCharacter(c) + ": " + name + " is used"});
            used.push_back(name);
        }
        // Names are reported here only when the whole group serves no character. The dotless ı
        // (U+0131) is such a case: it folds to itself, but its upper case is I, which belongs to
        // another group. A file that merely loses a clash is named in the clash note instead.
        for (const std::string& name : names) {
            if (!used.empty())
                continue;
            const char32_t c = unicode::fromUtf8(name).front();
            unreachable(name, "a text is upper case, and " + shownCharacter(c) + " becomes " +
                                  shownCharacter(unicode::simpleUpper(c)));
        }
    }
    // The map goes by folded character, which is not the order of the characters served: K and
    // U+212A come from one group but lie far apart. characterRanges needs code-point order to find
    // its runs.
    std::sort(survey.characters.begin(), survey.characters.end(),
              [](const auto& a, const auto& b) { return a.characters < b.characters; });
}

void Surveyor::sequences(const std::vector<Entry>& entries) {
    const std::string subfolder(graphics::kSequenceSubfolder);
    // Built once for the whole pass and asked below which file each sequence shows.
    const graphics::SequencePictures pictures = graphics::SequencePictures::list(folder_);
    std::map<std::u32string, std::vector<std::string>> byFolding;
    for (const Entry& entry : entries) {
        const std::string name = subfolder + entry.name;
        if (!entry.file) {
            if (entry.folder && hasBmpExtension(entry.name))
                unreachable(name, "a folder, not a file");
            continue;
        }
        if (!hasBmpExtension(entry.name)) {
            unreachable(name, "not a .bmp file");
            continue;
        }
        readPicture(name);
        const auto characters = namedCharacters(entry.name);
        // As for letters, the first reason that applies is reported. Every character must be able
        // to name a file; one that cannot rules out the whole sequence.
        if (!characters)
            unreachable(name, "the name is not UTF-8");
        else if (characters->size() < graphics::kMinSequenceLength ||
                 characters->size() > graphics::kMaxSequenceLength)
            unreachable(name, "a sequence has " + std::to_string(graphics::kMinSequenceLength) +
                                  " to " + std::to_string(graphics::kMaxSequenceLength) +
                                  " characters");
        else if (!std::all_of(characters->begin(), characters->end(), graphics::canNameFile))
            unreachable(name, "a character that no text shows");
        else
            byFolding[unicode::foldCase(*characters)].push_back(name);
    }

    for (const auto& [folding, names] : byFolding) {
        // Rebuilds the text as a render would look it up: the subfolder is dropped, then the
        // extension's four characters, so "ab.bmp" becomes "AB.BMP" and then "AB". substr counts
        // characters but subfolder.size() counts bytes, so the subfolder's name must stay ASCII.
        std::u32string text =
            unicode::upperCase(unicode::fromUtf8(names.front()).substr(subfolder.size()));
        text.resize(text.size() - kBmp.size());
        // Upper case can lead to another folding. "fı" with a dotless ı folds to itself, but its
        // upper case "FI" folds to "fi", so no text would look up this group and every name in it
        // is noted.
        if (unicode::foldCase(text) != folding) {
            for (const std::string& name : names)
                unreachable(name, "a text is upper case, and " + unicode::toUtf8(text) +
                                      " is another sequence");
            continue;
        }
        const std::string name = nameIn(*pictures.find(text));
        survey.sequences.push_back({text, name});
        if (names.size() > 1)
            survey.clashes.push_back(
                {names.front(),
                 joinNames(names) + " serve " + unicode::toUtf8(text) + ": " + name + " is used"});
    }
    // Folded order and upper-case order can differ: "_" sorts before "b" but after "B", so "a_"
    // precedes "ab" while "AB" precedes "A_".
    std::sort(survey.sequences.begin(), survey.sequences.end(),
              [](const auto& a, const auto& b) { return a.characters < b.characters; });
}

// An empty list adds nothing, not even its title; otherwise the title carries the count, as in
// "Clashes (2):".
void appendNotes(std::string& report, const char* title,
                 const std::vector<FolderSurvey::Note>& notes) {
    if (notes.empty())
        return;
    report += std::string(title) + " (" + std::to_string(notes.size()) + "):\n";
    for (const FolderSurvey::Note& note : notes)
        report += "  " + note.name + ": " + note.text + "\n";
}

// Runs of consecutive code points, "U+0041–U+0043 (A–C)".
std::string characterRanges(const std::vector<FolderSurvey::Served>& characters) {
    std::string ranges;
    for (std::size_t i = 0; i < characters.size();) {
        const char32_t first = characters[i].characters.front();
        std::size_t j = i + 1;
        while (j < characters.size() && characters[j].characters.front() == first + (j - i))
            ++j;
        const char32_t last = characters[j - 1].characters.front();
        ranges += ranges.empty() ? "" : ", ";
        if (first == last)
            ranges += codePoint(first) + " (" + shownCharacter(first) + ")";
        else
            ranges += codePoint(first) + "\u2013" + codePoint(last) + " (" + shownCharacter(first) +
                      "\u2013" + shownCharacter(last) + ")";
        i = j;
    }
    return ranges;
}

} // namespace

FolderSurvey surveyPictureFolder(const std::string& folder, const std::string& shownFolder,
                                 bool readPictures) {
    const auto entries = listFolder(folder);
    // Only the main folder has to be listable. When the sequence subfolder cannot be listed,
    // perhaps because there is none, the survey simply has no sequences.
    if (!entries)
        throw Exception(shownFolder + ": the folder cannot be read");
    Surveyor surveyor(folder, readPictures);
    surveyor.letters(*entries);
    if (const auto inSequences = listFolder(folder + std::string(graphics::kSequenceSubfolder)))
        surveyor.sequences(*inSequences);
    FolderSurvey& survey = surveyor.survey;
    // Letters and sequences added their notes one pass after the other, so sorting merges them by
    // name. The sort is stable to keep several notes on one file in the order they were made.
    for (auto* notes : {&survey.unreadable, &survey.clashes, &survey.unreachable, &survey.oddSizes})
        std::stable_sort(notes->begin(), notes->end(),
                         [](const auto& a, const auto& b) { return a.name < b.name; });
    return survey;
}

// The closing line about reading rests on unreadable, which stays empty unless the survey was made
// with readPictures; this report is meant for such a survey.
std::string checkReport(const FolderSurvey& survey, const std::string& shownFolder) {
    std::string report = "Picture folder: " + shownFolder + "\n";
    report += "Picture files: " + std::to_string(survey.pictureFiles) + "\n";
    report += "Characters (" + std::to_string(survey.characters.size()) + ")" +
              (survey.characters.empty() ? "" : ": " + characterRanges(survey.characters)) + "\n";
    // The first name brings the colon, so two sequences give "Sequences (2): AB, CD" and none
    // gives a plain "Sequences (0)".
    std::string sequences;
    for (const FolderSurvey::Served& served : survey.sequences)
        sequences += (sequences.empty() ? ": " : ", ") + unicode::toUtf8(served.characters);
    report += "Sequences (" + std::to_string(survey.sequences.size()) + ")" + sequences + "\n";
    report += survey.hasBlank ? "Blank picture: blank.bmp\n"
                              : "Blank picture: blank.bmp is missing; a cell without a picture "
                                "cannot be drawn\n";
    appendNotes(report, "Do not read", survey.unreadable);
    appendNotes(report, "Clashes", survey.clashes);
    appendNotes(report, "No text shows", survey.unreachable);
    appendNotes(report, "Odd sizes", survey.oddSizes);
    // Unreadable pictures take precedence in the closing line; the blank picture's state is
    // already told further up.
    if (!survey.unreadable.empty())
        report += std::to_string(survey.unreadable.size()) +
                  (survey.unreadable.size() == 1 ? " picture does" : " pictures do") +
                  " not read.\n";
    else if (!survey.hasBlank)
        report += "Every picture reads, but the blank picture is missing.\n";
    else
        report += "Every picture reads.\n";
    return report;
}

// Clashes, unreachable files and odd sizes do not fail the folder, as texts can still be drawn
// with them. Unread pictures are not noticed, so the survey must have been made with readPictures.
bool surveyPasses(const FolderSurvey& survey) {
    return survey.hasBlank && survey.unreadable.empty();
}

} // namespace glyphora::render_cli
