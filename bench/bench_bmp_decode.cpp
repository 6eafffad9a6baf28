// Decoding speed of the BMP reader, against memcpy of the same bytes.
//   Decode/<bits>/<side>         decodeBmp of a side x side file held in memory
//   Memcpy/<bits>/<side>         memcpy of as many bytes as that file has
//   DecodeStretched/<bits>/<side> decodeBmpStretched of the same file to a 55 x 55 cell
//   LoadFile/<bits>/55           loadBmpFile: open, read and decode a 55 x 55 file
// Bytes per second count the file's bytes in every case.
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using glyphora::graphics::Bitmap;
using glyphora::graphics::Pixel;
using glyphora::graphics::rgb;

Bitmap noise(int side) {
    Bitmap b;
    b.width = side;
    b.height = side;
    b.pixels.resize(std::size_t(side) * std::size_t(side));
    std::uint32_t state = 12345;
    for (Pixel& p : b.pixels) {
        state = state * 1664525u + 1013904223u;
        p = rgb(std::uint8_t(state >> 24), std::uint8_t(state >> 16), std::uint8_t(state >> 8));
    }
    return b;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// The program's writer has no 8-bit form: a 256-colour grey file put together here.
std::vector<std::uint8_t> grey8(int side) {
    const std::uint32_t rowSize = (std::uint32_t(side) + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out = {'B', 'M'};
    put32(out, offset + rowSize * std::uint32_t(side)); // file size
    put32(out, 0);                                      // reserved
    put32(out, offset);                                 // pixel data offset
    put32(out, 40);                                     // header size
    put32(out, std::uint32_t(side));                    // width
    put32(out, std::uint32_t(side));                    // height
    put32(out, 1 | 8 << 16);                            // planes, bits per pixel
    put32(out, 0);                                      // compression
    put32(out, rowSize * std::uint32_t(side));          // image size
    put32(out, 2835);                                   // pixels per metre
    put32(out, 2835);
    put32(out, 256); // colours used
    put32(out, 0);   // important colours
    for (std::uint32_t i = 0; i < 256; ++i)
        put32(out, i * 0x010101u);
    std::uint32_t state = 777;
    for (std::uint32_t i = 0; i < rowSize * std::uint32_t(side); ++i) {
        state = state * 1664525u + 1013904223u;
        out.push_back(std::uint8_t(state >> 24));
    }
    return out;
}

std::vector<std::uint8_t> fileBytes(int bits, int side) {
    return bits == 8 ? grey8(side) : glyphora::graphics::encodeBmp(noise(side), bits);
}

void Decode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Bitmap b = glyphora::graphics::decodeBmp(bytes);
        benchmark::DoNotOptimize(b.pixels.data());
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

void LoadFile(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fileBytes(int(state.range(0)), int(state.range(1)));
    char folder[] = "/tmp/glyphora-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = std::string(folder) + "/A.bmp";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (auto _ : state) {
        Bitmap b = glyphora::graphics::loadBmpFile(path);
        benchmark::DoNotOptimize(b.pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    ::unlink(path.c_str());
    ::rmdir(folder);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int side : {55, 2048})
        for (int bits : {8, 24, 32})
            b->Args({bits, side});
}

} // namespace

BENCHMARK(Decode)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(DecodeStretched)->Apply(Sizes);
BENCHMARK(LoadFile)->Args({8, 55})->Args({24, 55})->Args({32, 55});

BENCHMARK_MAIN();
