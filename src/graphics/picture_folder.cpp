#include "graphics/picture_folder.h"

#include "core/unicode.h"
#include "core/utf16.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace glyphora::graphics {
namespace {

constexpr std::string_view kPictureExtension = ".bmp";

// A symbolic link counts as what it points to: a link to a file is a file, and a dangling link
// or a link to a folder is no picture.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFromUtf8(path), ec);
}

// The name under which the text names the picture of chars: chars in UTF-8 and ".bmp".
std::string exactPictureName(std::u32string_view chars) {
    std::string name = unicode::toUtf8(chars);
    name += kPictureExtension;
    return name;
}

// A folder as the system calls take it: Windows' C runtime finds no folder whose name ends in a
// separator.
std::filesystem::path withoutClosingSeparator(std::string_view folder) {
    return pathFromUtf8(std::string(folder.substr(0, folder.size() - 1)));
}

// Set once, before the window opens, and read by every render after.
std::string& commandLineFolder() {
    static std::string folder;
    return folder;
}

// Set by the command line, or from the window's menu, and read by every render after.
std::string& alphabet() {
    static std::string name(kDefaultAlphabet);
    return name;
}

bool& alphabetFromCommandLine() {
    static bool given = false;
    return given;
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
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

std::optional<std::string> commandLineFolderProblem(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(pathFromUtf8(dir), ec))
        return std::nullopt;
    return "--pictures: no folder '" + dir + "'";
}

std::string unknownAlphabetProblem(const std::string& name) {
    return "--alphabet: no alphabet '" + name + "'";
}

std::string withClosingSeparator(std::string dir) {
    if (!dir.ends_with('/') && !dir.ends_with(kPathSeparator))
        dir += kPathSeparator;
    return dir;
}

void setCommandLinePictureFolder(std::string folder) {
    commandLineFolder() = std::move(folder);
}

std::string pictureFolderFor(const std::string& exeFolder) {
    if (alphabet() != kDefaultAlphabet)
        return userAlphabetsFolder() + alphabet() + kPathSeparator;
    return choosePictureFolder({commandLineFolder(), userPictureFolder(), exeFolder});
}

bool isAlphabetName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name == kDefaultAlphabet)
        return false;
    // Bytes that are not UTF-8 name no folder the same way on every system.
    const auto text = unicode::fromUtf8(name, unicode::Mode::Strict);
    return text && std::all_of(text->begin(), text->end(), canNameFile);
}

std::vector<Alphabet> listAlphabets(const PictureFolderSources& sources,
                                    const std::string& alphabetsFolder) {
    std::vector<Alphabet> named;
    std::error_code ec;
    if (!alphabetsFolder.empty()) {
        for (std::filesystem::directory_iterator it(pathFromUtf8(alphabetsFolder), ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::string name = utf8FromPath(it->path().filename());
            if (isAlphabetName(name) && isFolder(it->path()))
                named.push_back({name, alphabetsFolder + name + kPathSeparator});
        }
    }
    std::sort(named.begin(), named.end(),
              [](const Alphabet& a, const Alphabet& b) { return a.name < b.name; });
    named.insert(named.begin(), {std::string(kDefaultAlphabet),
                                 choosePictureFolder({"", sources.user, sources.exeFolder})});
    return named;
}

std::optional<std::string> findAlphabet(std::string_view name, const PictureFolderSources& sources,
                                        const std::string& alphabetsFolder) {
    if (name == kDefaultAlphabet)
        return choosePictureFolder({"", sources.user, sources.exeFolder});
    if (!isAlphabetName(name) || alphabetsFolder.empty())
        return std::nullopt;
    const std::string folder = alphabetsFolder + std::string(name) + kPathSeparator;
    if (!isFolder(pathFromUtf8(folder)))
        return std::nullopt;
    return folder;
}

std::vector<Alphabet> userAlphabets(const std::string& exeFolder) {
    return listAlphabets({"", userPictureFolder(), exeFolder}, userAlphabetsFolder());
}

std::optional<std::string> findUserAlphabet(std::string_view name, const std::string& exeFolder) {
    return findAlphabet(name, {"", userPictureFolder(), exeFolder}, userAlphabetsFolder());
}

void useAlphabet(std::string name) {
    commandLineFolder().clear();
    alphabetFromCommandLine() = false;
    alphabet() = std::move(name);
}

void useCommandLineAlphabet(std::string name) {
    useAlphabet(std::move(name));
    alphabetFromCommandLine() = true;
}

std::optional<std::string> alphabetInUse() {
    if (!commandLineFolder().empty())
        return std::nullopt;
    return alphabet();
}

bool commandLineChosePictures() {
    return !commandLineFolder().empty() || alphabetFromCommandLine();
}

bool canNameFile(char32_t c) {
    if (c < 0x20 || !unicode::isScalarValue(c))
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

// Letter case as Unicode's simple case folding has it, from the build's own tables so that no
// locale can change which file serves a character: every code point that folds alike names the
// same picture (k, K and the Kelvin sign; σ, ς and Σ). Dotted capital I and dotless small i
// share a folding with nothing, as they pair differently by language.
//
// Linux keeps names apart that differ only in case, so several files may match. The exact
// name wins; after it, the matching name that comes first in byte order, so the choice never
// depends on the order in which the folder lists its files. Each candidate name is tested
// directly rather than by listing the folder: a handful of stat calls on names that do not
// exist costs a fraction of reading a folder of a hundred pictures, and nothing is cached.
std::optional<std::string> findLetterPicture(const std::string& folder, char32_t c) {
    if (!canNameFile(c))
        return std::nullopt;

    const std::string exact = exactPictureName(std::u32string_view(&c, 1));
    if (isRegularFile(folder + exact))
        return folder + exact;

    std::vector<std::string> names;
    for (const char32_t variant : unicode::foldEquivalents(c)) {
        for (int mask = 0; mask < 8; ++mask) {
            std::string name;
            unicode::appendUtf8(name, variant);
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

// The names in a sequence subfolder that can serve a sequence. Read through without a call per
// entry: the directory entry tells a file, a folder and a link apart.
std::shared_ptr<SequencePictures::Listing> SequencePictures::read(const std::string& subfolder) {
    auto listing = std::make_shared<Listing>();
    std::error_code ec;
    std::filesystem::directory_iterator it(withoutClosingSeparator(subfolder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const bool link = it->is_symlink(typeError);
        if (!link && !it->is_regular_file(typeError))
            continue;
        std::string name = utf8FromPath(it->path().filename());
        if (name.size() <= kPictureExtension.size() ||
            !unicode::asciiEqualIgnoringCase(
                std::string_view(name).substr(name.size() - kPictureExtension.size()),
                kPictureExtension))
            continue;
        const auto characters = unicode::fromUtf8(
            std::string_view(name).substr(0, name.size() - kPictureExtension.size()),
            unicode::Mode::Strict);
        if (!characters || characters->size() < kMinSequenceLength ||
            characters->size() > kMaxSequenceLength ||
            !std::all_of(characters->begin(), characters->end(), canNameFile))
            continue;
        listing->longest = std::max(listing->longest, characters->size());
        listing->byName[unicode::foldCase(*characters)].push_back({std::move(name), link});
    }
    for (auto& [key, names] : listing->byName)
        std::sort(names.begin(), names.end());
    return listing;
}

// The same comparison as findLetterPicture's, on a listing instead of on probed names: the
// folded characters of a name as the key, the extension in any letter case, and among the names
// of one key the exact one first, then byte order.
SequencePictures SequencePictures::list(const std::string& folder) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Listing>> listings;

    SequencePictures pictures;
    pictures.subfolder_ = folder + std::string(kSequenceSubfolder);
    std::error_code ec;
    const auto modified =
        std::filesystem::last_write_time(withoutClosingSeparator(pictures.subfolder_), ec);
    if (ec)
        return pictures;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const Listing>& kept = listings[pictures.subfolder_];
    if (!kept || kept->modified != modified || kept->listedAt - kept->modified < kRelistWithin) {
        auto listing = read(pictures.subfolder_);
        listing->modified = modified;
        listing->listedAt = std::filesystem::file_time_type::clock::now();
        kept = std::move(listing);
    }
    pictures.listing_ = kept;
    return pictures;
}

std::optional<std::string> SequencePictures::find(std::u32string_view characters) const {
    if (!listing_)
        return std::nullopt;
    const auto found = listing_->byName.find(unicode::foldCase(characters));
    if (found == listing_->byName.end())
        return std::nullopt;
    const std::vector<Name>& names = found->second;
    const Name exact{exactPictureName(characters)};
    const auto exactAt = std::lower_bound(names.begin(), names.end(), exact);
    auto serves = [this](const Name& name) {
        return !name.link || isRegularFile(subfolder_ + name.name);
    };
    if (exactAt != names.end() && exactAt->name == exact.name && serves(*exactAt))
        return subfolder_ + exactAt->name;
    for (const Name& name : names)
        if (serves(name))
            return subfolder_ + name.name;
    return std::nullopt;
}

} // namespace glyphora::graphics
