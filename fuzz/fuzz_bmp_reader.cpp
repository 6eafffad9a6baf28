// Feeds arbitrary bytes to the BMP reader. Besides what the sanitizers catch, it checks what
// every caller relies on: a decoded picture is whole and opaque; decoding to a cell's size gives
// the same picture, or the same refusal, as decoding whole and stretching; and loading the bytes
// from a file, which reads only the rows a cell shows, gives what decoding them in memory gives.
#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "graphics/scale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using glyphora::graphics::Bitmap;

// Decoding whole costs the claimed size by nature; above this many pixels it is left out, so
// that the run spends its time on the stretched decodes that must not.
constexpr std::uint64_t kMaxWholePixels = std::uint64_t(1) << 16;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

struct Outcome {
    std::optional<Bitmap> picture;
    std::string refusal;
};

template <class Decode> Outcome attempt(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const glyphora::Exception& e) {
        return {std::nullopt, e.message()};
    }
}

void checkWhole(const Bitmap& b) {
    require(b.pixels.size() == std::size_t(b.width) * std::size_t(b.height), "pixel count");
    for (glyphora::graphics::Pixel p : b.pixels)
        require((p & glyphora::graphics::kOpaque) == glyphora::graphics::kOpaque, "opaque");
}

bool samePicture(const Bitmap& a, const Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
           a.transparentColor == b.transparentColor && a.bitsPerPixel == b.bitsPerPixel;
}

// The width x height that an info or core header claims, as far as the bytes tell.
std::uint64_t claimedPixels(std::span<const std::uint8_t> bytes) {
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | bytes[at + std::size_t(i)];
        return v;
    };
    if (bytes.size() < 26)
        return 0;
    if (le(14, 4) == 12)
        return std::uint64_t(le(18, 2)) * le(20, 2);
    const auto magnitude = [](std::uint32_t v) {
        return std::uint64_t(std::abs(std::int64_t(std::int32_t(v))));
    };
    return magnitude(le(18, 4)) * magnitude(le(22, 4));
}

// The input as a file the loader can open: one memory-backed file, rewritten for each input.
const std::string& asFile(std::span<const std::uint8_t> bytes) {
    static const int fd = ::memfd_create("glyphora-fuzz.bmp", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    require(fd >= 0 && ::ftruncate(fd, off_t(bytes.size())) == 0, "memory file");
    require(::pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()), "memory file");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using glyphora::graphics::decodeBmp;
    using glyphora::graphics::decodeBmpStretched;
    const std::span<const std::uint8_t> bytes(data, size);
    const bool decodeWhole = claimedPixels(bytes) <= kMaxWholePixels;
    const Outcome whole = decodeWhole ? attempt([&] { return decodeBmp(bytes); }) : Outcome{};
    if (whole.picture)
        checkWhole(*whole.picture);
    const Outcome cell = attempt([&] { return decodeBmpStretched(bytes, 55, 55); });
    if (decodeWhole)
        require(cell.refusal == whole.refusal, "same refusal");
    const Outcome loaded =
        attempt([&] { return glyphora::graphics::loadBmpFileStretched(asFile(bytes), 55, 55); });
    require(loaded.refusal == cell.refusal, "same refusal when loaded");
    require(!cell.picture || samePicture(*loaded.picture, *cell.picture), "same when loaded");
    for (const std::pair<int, int>& target : {std::pair{55, 55}, std::pair{7, 130}}) {
        const Outcome stretched = target.first == 55 ? cell : attempt([&] {
            return decodeBmpStretched(bytes, target.first, target.second);
        });
        require(stretched.refusal == cell.refusal, "same refusal at every size");
        if (!whole.picture || !stretched.picture)
            continue;
        const Bitmap expected =
            glyphora::graphics::stretch(*whole.picture, target.first, target.second);
        require(samePicture(*stretched.picture,
                            Bitmap{expected.width, expected.height, expected.pixels,
                                   whole.picture->transparentColor, whole.picture->bitsPerPixel}),
                "stretched picture");
    }
    return 0;
}
