// Small picture files that claim far more than they hold: huge sizes with short or empty pixel
// data in every compression, RLE streams that jump across huge pictures in a few bytes, and
// headers of large pictures meant to sit at the start of a large sparse file. Shared by the
// tests that bound the reader's work and by the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphora::test {

enum class Verdict { Accepted, ReadError, Invalid, NoMemory };

struct HostileBmp {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // When not 0, the file is extended to this size with a hole: the header's picture is then
    // all there, as zero bytes that take no room on disk.
    std::uint64_t sparseSize = 0;
    // Whether the reader must read the whole picture to give its verdict (an RLE stream, or a
    // colour table short of its depth's).
    bool readWhole = false;
    Verdict verdict = Verdict::Accepted;
    // Where the pixels end in a sparse file that goes on past them; what follows is never read.
    std::uint64_t pixelsEnd = 0;
};

std::vector<HostileBmp> hostileBmps();

} // namespace glyphora::test
