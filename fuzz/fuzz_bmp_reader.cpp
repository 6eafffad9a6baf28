// Feeds arbitrary bytes to the BMP reader. Besides what the sanitizers catch, it checks what
// every caller relies on: a decoded picture is whole and opaque, and decoding to a cell's size
// gives the same picture, or the same refusal, as decoding whole and stretching.
#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "graphics/scale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

namespace {

using glyphora::graphics::Bitmap;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Outcome whole = attempt([&] { return glyphora::graphics::decodeBmp(bytes); });
    if (whole.picture)
        checkWhole(*whole.picture);
    for (const std::pair<int, int>& size : {std::pair{55, 55}, std::pair{7, 130}}) {
        const int width = size.first;
        const int height = size.second;
        const Outcome cell =
            attempt([&] { return glyphora::graphics::decodeBmpStretched(bytes, width, height); });
        require(cell.refusal == whole.refusal, "same refusal");
        if (!whole.picture)
            continue;
        const Bitmap expected = glyphora::graphics::stretch(*whole.picture, width, height);
        require(cell.picture->pixels == expected.pixels, "stretched pixels");
        require(cell.picture->width == expected.width && cell.picture->height == expected.height,
                "stretched size");
        require(cell.picture->transparentColor == whole.picture->transparentColor,
                "transparent colour");
    }
    return 0;
}
