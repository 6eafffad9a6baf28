// Hostile pictures cost work in proportion to the bytes they hold and the size asked for, never
// to the size their header claims, and each gets the verdict it always had. Work is
// counted, not timed: the bytes the test program allocates while a decode runs, and the bytes
// read and pixels written that the reader reports.
#include "allocation_count.h"
#include "graphics/bmp_reader.h"
#include "support/bmp_checks.h"
#include "support/hostile_bmp.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace glyphora::graphics {
namespace {

using test::HostileBmp;
using test::Verdict;

constexpr std::uint64_t kSlackBytes = 64 << 10;
// The widest row the reader holds: 8192 pixels of 4 bytes.
constexpr std::uint64_t kWidestRow = 32 << 10;

std::string message(Verdict verdict) {
    switch (verdict) {
    case Verdict::Accepted:
        return "accepted";
    case Verdict::ReadError:
        return test::kReadError;
    case Verdict::Invalid:
        return test::kInvalid;
    case Verdict::NoMemory:
        return test::kNoMemory;
    }
    return {};
}

struct Work {
    std::string verdict;
    std::uint64_t allocated = 0;
    DecodeCost cost;
};

template <class Decode> Work measure(Decode decode) {
    Work work;
    const std::uint64_t before = test::bytesAllocated();
    work.verdict = test::refusal([&] { decode(&work.cost); });
    work.allocated = test::bytesAllocated() - before;
    return work;
}

// Generous bounds that a decode at the claimed size, or a whole read of a large file, passes
// by orders of magnitude: the rows shown, or the picture where it must be read whole, plus the
// result a few times over.
void expectBounded(const Work& work, const HostileBmp& c, std::uint64_t fileSize, int side) {
    const std::uint64_t pixels = std::uint64_t(side) * std::uint64_t(side);
    const std::uint64_t picture = c.pixelsEnd != 0 ? c.pixelsEnd : fileSize;
    const std::uint64_t reading = c.readWhole ? picture : std::uint64_t(side) * kWidestRow;
    EXPECT_LE(work.cost.bytesRead, kSlackBytes + reading);
    EXPECT_LE(work.allocated, kSlackBytes + reading + 4 * pixels * sizeof(Pixel));
    EXPECT_LE(work.cost.pixelsWritten, 2 * pixels);
}

class Hostile : public ::testing::TestWithParam<HostileBmp> {};

TEST_P(Hostile, CostsWorkByTheBytesPresentAndTheSizeAsked) {
    const HostileBmp& c = GetParam();
    test::ScratchDir dir;
    const std::string path = dir.write("A.bmp", c.bytes).string();
    if (c.sparseSize != 0) {
        ASSERT_EQ(::truncate(path.c_str(), off_t(c.sparseSize)), 0);
    }
    const std::uint64_t fileSize = c.sparseSize != 0 ? c.sparseSize : c.bytes.size();
    for (int side : {55, 440}) {
        SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side));
        const Work loaded =
            measure([&](DecodeCost* cost) { return loadBmpFileStretched(path, side, side, cost); });
        EXPECT_EQ(loaded.verdict, message(c.verdict));
        expectBounded(loaded, c, fileSize, side);
        // Held in memory, the same bytes cost no more; a sparse file is too large to hold.
        if (c.sparseSize == 0) {
            const Work decoded = measure(
                [&](DecodeCost* cost) { return decodeBmpStretched(c.bytes, side, side, cost); });
            EXPECT_EQ(decoded.verdict, loaded.verdict);
            EXPECT_EQ(decoded.cost.bytesRead, 0u);
            expectBounded(decoded, c, fileSize, side);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Hostile, ::testing::ValuesIn(test::hostileBmps()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace glyphora::graphics
