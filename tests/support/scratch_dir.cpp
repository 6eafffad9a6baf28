/*
 * Makes a uniquely named folder under the system's temporary directory, writes test files into it
 * and deletes the tree on destruction. Names cross between UTF-8 strings and filesystem paths
 * through the utf16.h helpers.
 */
#include "support/scratch_dir.h"

#include "core/utf16.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace glyphora::test {

namespace {

constexpr int kMaxUniqueNameTries = 100;

} // namespace

// mkdtemp's way on every system: a random name, taken only if the folder did not exist.
ScratchDir::ScratchDir() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // The bounds are inclusive and sizeof counts the terminator: 37 - 2 = 35 is the index of the
    // last letter.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < kMaxUniqueNameTries; ++attempt) {
        std::string name = "glyphora-test-";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        // Returns false when the folder already exists, which leads to another try; other failures
        // throw.
        if (std::filesystem::create_directory(temp / name)) {
            path_ = temp / name;
            return;
        }
    }
    throw std::runtime_error("no fresh scratch folder in " + temp.string());
}

ScratchDir::~ScratchDir() {
    // Errors go into ec because a destructor must not throw. In the loop below a folder gets its
    // permissions before the increment descends into it, so a locked one can be opened.
    std::error_code ec;
    // Tests may leave read-only files and folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::folder() const {
    return utf8FromPath(path_) + char(std::filesystem::path::preferred_separator);
}

void ScratchDir::letOthersIn() const {
    std::filesystem::permissions(
        path_,
        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
            std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
}

std::filesystem::path ScratchDir::write(const std::string& name,
                                        const std::vector<std::uint8_t>& bytes) const {
    // name must be relative: joining an absolute path would discard path_.
    const std::filesystem::path p = path_ / pathFromUtf8(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + utf8FromPath(p));
    return p;
}

// Goes through the byte overload, so line ends are stored unchanged on every system.
std::filesystem::path ScratchDir::write(const std::string& name, const std::string& text) const {
    return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file, and no exception.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace glyphora::test
