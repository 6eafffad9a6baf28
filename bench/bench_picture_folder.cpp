// The existence tests of one render: 40 lookups in a picture folder of 100 pictures. Target:
// under 1 ms for the 40.
#include "graphics/bmp_writer.h"
#include "graphics/picture_folder.h"
#include "render/translation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace glyphora::graphics;
using glyphora::render::cellPicturePaths;
using glyphora::render::kCellCount;

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// 100 pictures: blank.bmp, A-Z, 0-9, six punctuation marks, the Latin-1 capitals, the Greek
// capitals and three Cyrillic ones. With lowerCase the letters are stored under their
// lower-case names, so every upper-case letter is found only through its case variants.
class PictureFolderFixture {
public:
    explicit PictureFolderFixture(bool lowerCase) {
        std::string pattern = (fs::temp_directory_path() / "glyphora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        folder_ = pattern + "/";

        std::u32string chars = U"0123456789.,!'-&";
        for (char32_t c = U'A'; c <= U'Z'; ++c)
            chars += c;
        for (char32_t c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7)
                chars += c;
        for (char32_t c = 0x391; c <= 0x3A9; ++c)
            if (c != 0x3A2)
                chars += c;
        chars += U"ДЖЯ";

        const Bitmap picture{55, 55, std::vector<Pixel>(55 * 55, rgb(255, 0, 255)), 0, 24};
        const auto bytes = encodeBmp(picture, 24);
        auto write = [&](const std::string& name) {
            std::ofstream(folder_ + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        write(std::string(kBlankPictureName));
        for (char32_t c : chars) {
            if (lowerCase && c >= U'A') // every such character here is a capital letter
                c += 0x20;
            write(utf8(c) + ".bmp");
        }
        count_ = std::distance(fs::directory_iterator(path_), fs::directory_iterator());
    }
    ~PictureFolderFixture() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& folder() const { return folder_; }
    long count() const { return count_; }

private:
    fs::path path_;
    std::string folder_;
    long count_ = 0;
};

// The default text padded to 40: letters found at once, blanks and "?" without a picture.
const std::u32string kDefaultText = U"TRANSLATOR    BY      TALVEN    DESIGN!?";
// Letters with no picture in either case, so every case variant of each is tried and misses:
// Cyrillic but for the three in the folder, then Latin Extended-A.
std::u32string fortyMisses() {
    std::u32string text;
    for (char32_t c = 0x430; c <= 0x44F; ++c)
        if (c != U'д' && c != U'ж' && c != U'я')
            text += c;
    for (char32_t c = 0x101; text.size() < std::size_t(kCellCount); c += 2)
        text += c;
    return text;
}

void lookUpAll(benchmark::State& state, bool lowerCaseFiles, const std::u32string& text) {
    const PictureFolderFixture dir(lowerCaseFiles);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const char32_t c : text)
            found += findLetterPicture(dir.folder(), c).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = double(text.size());
    state.counters["found"] = found;
    state.counters["files"] = double(dir.count());
}

void BM_DefaultTextUpperCaseFiles(benchmark::State& state) {
    lookUpAll(state, false, kDefaultText);
}
void BM_DefaultTextLowerCaseFiles(benchmark::State& state) {
    lookUpAll(state, true, kDefaultText);
}
void BM_FortyMisses(benchmark::State& state) {
    lookUpAll(state, false, fortyMisses());
}

// A whole render's worth of cell paths, as the window asks for them.
void BM_FortyCellPaths(benchmark::State& state) {
    const PictureFolderFixture dir(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(cellPicturePaths(dir.folder(), kDefaultText));
    state.counters["files"] = double(dir.count());
}

BENCHMARK(BM_DefaultTextUpperCaseFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultTextLowerCaseFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyMisses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyCellPaths)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
