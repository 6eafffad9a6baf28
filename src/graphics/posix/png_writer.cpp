#include "graphics/png_writer.h"

#include "core/errors.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace glyphora::graphics {

std::vector<std::uint8_t> encodePng(const Image& image) {
    if (image.empty())
        throw std::invalid_argument("empty image");
    const bool withAlpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                       [](Pixel p) { return (p >> 24) != 0xFF; });
    const int channels = withAlpha ? 4 : 3;
    // Bytes in file order, whatever the machine's byte order.
    std::vector<std::uint8_t> samples;
    samples.reserve(image.pixels.size() * std::size_t(channels));
    for (Pixel p : image.pixels) {
        samples.push_back(std::uint8_t(p >> 16));
        samples.push_back(std::uint8_t(p >> 8));
        samples.push_back(std::uint8_t(p));
        if (withAlpha)
            samples.push_back(std::uint8_t(p >> 24));
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The pictures are flat colours, which the faster filter choice packs nearly as well.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // Room for the largest file these samples can make, so they are compressed once.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = bytes.size();
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, samples.data(), 0, nullptr)) {
        bytes.resize(size);
        return bytes;
    }
    const std::string message = png.message;
    png_image_free(&png);
    throw EOutOfResources(message);
}

} // namespace glyphora::graphics
