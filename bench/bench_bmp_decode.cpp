// Decoding speed of the BMP reader, beside Qt's reader and plain copies of the same bytes.
//   Decode/<form>/<side>          decodeBmp of a side x side file held in memory
//   QtDecode/<form>/<side>        QImageReader on the same bytes, converted to 32-bit RGB
//   Memcpy/<form>/<side>          memcpy of as many bytes as that file has
//   DecodeStretched/<form>/<side> decodeBmpStretched of the same file to a 55 x 55 cell
//   LoadFile/<form>/55            loadBmpFile: open, read and decode a 55 x 55 file
//   LoadCells                     loadBmpFileStretched of 40 different 2048 x 2048 32-bit files
//                                 to 55 x 55, as one keystroke with such pictures does
//   ReadShownRows                 the same 40 files: open, pread of the header and of the 55
//                                 rows a cell shows, close; what LoadCells cannot do without
// Bytes per second count the file's bytes in every case but the last two.
#include "bench_folder.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "graphics/scale.h"
#include "support/bmp_fixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using glyphora::bench::BenchFolder;
using glyphora::graphics::Bitmap;
using glyphora::graphics::Pixel;
using glyphora::graphics::rgb;
using glyphora::test::BmpCompression;
using glyphora::test::BmpForm;

enum Form : int { kPal8 = 8, kRle8 = 1, kRgb24 = 24, kRgb32 = 32 };

std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

Bitmap noise(int side, std::uint32_t seed) {
    Bitmap b;
    b.width = side;
    b.height = side;
    b.pixels.resize(std::size_t(side) * std::size_t(side));
    for (Pixel& p : b.pixels) {
        const std::uint32_t r = nextRandom(seed);
        p = rgb(std::uint8_t(r >> 24), std::uint8_t(r >> 16), std::uint8_t(r >> 8));
    }
    return b;
}

// 256 greys, in bands of one grey with patches of noise: runs and literal groups both, as a
// drawn picture has them.
std::vector<Pixel> greys() {
    std::vector<Pixel> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(rgb(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
    return table;
}

Bitmap bandsAndNoise(int side) {
    std::uint32_t seed = 777;
    return glyphora::test::makePicture(side, side, [&](int x, int y) {
        const std::uint8_t level = ((x / 37 + y / 23) % 5 == 0)
                                       ? std::uint8_t(nextRandom(seed) >> 24)
                                       : std::uint8_t(y / 8);
        return rgb(level, level, level);
    });
}

std::vector<std::uint8_t> fileBytes(int form, int side) {
    switch (form) {
    case kPal8:
        return writeBmp(bandsAndNoise(side), BmpForm(8).colours(greys()));
    case kRle8:
        return writeBmp(bandsAndNoise(side),
                        BmpForm(8).compressed(BmpCompression::Rle8).colours(greys()));
    default:
        return glyphora::graphics::encodeBmp(noise(side, 12345), form);
    }
}

void Decode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Bitmap b = glyphora::graphics::decodeBmp(bytes);
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void QtDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    qsizetype(bytes.size()));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            state.SkipWithError("Qt could not read the file");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void Memcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void DecodeStretched(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Bitmap b = glyphora::graphics::decodeBmpStretched(bytes, 55, 55);
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void LoadFile(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    const BenchFolder folder("/tmp");
    const std::string path = (folder.path() / "A.bmp").string();
    writeFile(path, bytes);
    for (auto _ : state) {
        Bitmap b = glyphora::graphics::loadBmpFile(path);
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// Forty different 2048 x 2048 pictures of 32 bits, as a text of forty letters shows them.
class Cells {
public:
    static constexpr int kCount = 40;
    static constexpr int kSide = 2048;

    Cells() : folder_("/tmp") {
        for (int i = 0; i < kCount; ++i) {
            paths_.push_back((folder_.path() / (std::to_string(i) + ".bmp")).string());
            writeFile(paths_.back(),
                      glyphora::graphics::encodeBmp(noise(kSide, 1000u + std::uint32_t(i)), 32));
        }
    }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    BenchFolder folder_;
    std::vector<std::string> paths_;
};

const Cells& cells() {
    static const Cells files;
    return files;
}

void LoadCells(benchmark::State& state) {
    const Cells& files = cells();
    for (auto _ : state)
        for (const std::string& path : files.paths()) {
            Bitmap b = glyphora::graphics::loadBmpFileStretched(path, 55, 55);
            benchmark::DoNotOptimize(b.pixels.data());
        }
}

// The least a stretched load can do: no checks, no conversion, the header and the rows only.
void ReadShownRows(benchmark::State& state) {
    const Cells& files = cells();
    constexpr std::size_t kHeader = 14 + 40;
    constexpr std::size_t kRowSize = std::size_t(Cells::kSide) * 4;
    const std::vector<int> rows = glyphora::graphics::stretchTable(Cells::kSide, 55);
    std::array<std::uint8_t, kHeader> header{};
    std::vector<std::uint8_t> row(kRowSize);
    for (auto _ : state)
        for (const std::string& path : files.paths()) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            bool ok = ::pread(fd, header.data(), kHeader, 0) == ssize_t(kHeader);
            for (int y : rows) {
                const off_t at = off_t(kHeader + std::size_t(Cells::kSide - 1 - y) * kRowSize);
                ok = ok && ::pread(fd, row.data(), kRowSize, at) == ssize_t(kRowSize);
                benchmark::DoNotOptimize(row.data());
            }
            ::close(fd);
            if (!ok)
                state.SkipWithError("short read");
        }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int side : {55, 2048})
        for (int form : {kPal8, kRle8, kRgb24, kRgb32})
            b->Args({form, side});
    b->ArgNames({"form", "side"});
}

} // namespace

BENCHMARK(Decode)->Apply(Sizes);
BENCHMARK(QtDecode)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(DecodeStretched)->Apply(Sizes);
BENCHMARK(LoadFile)->Args({kPal8, 55})->Args({kRgb24, 55})->Args({kRgb32, 55});
BENCHMARK(LoadCells)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadShownRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
