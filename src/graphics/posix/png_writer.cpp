#include "graphics/png_writer.h"

#include "core/errors.h"

#include <png.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace glyphora::graphics {

std::vector<std::uint8_t> encodePng(const Image& image) {
    if (image.empty())
        throw std::invalid_argument("empty image");
    const bool withAlpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                       [](Pixel p) { return (p >> 24) != 0xFF; });
    const int channels = withAlpha ? 4 : 3;
    // Bytes in file order, whatever the machine's byte order; a loop for each layout, so that
    // neither tests the layout at every pixel.
    std::vector<std::uint8_t> samples(image.pixels.size() * std::size_t(channels));
    std::uint8_t* to = samples.data();
    if (withAlpha) {
        for (const Pixel p : image.pixels) {
            *to++ = std::uint8_t(p >> 16);
            *to++ = std::uint8_t(p >> 8);
            *to++ = std::uint8_t(p);
            *to++ = std::uint8_t(p >> 24);
        }
    } else {
        for (const Pixel p : image.pixels) {
            *to++ = std::uint8_t(p >> 16);
            *to++ = std::uint8_t(p >> 8);
            *to++ = std::uint8_t(p);
        }
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The pictures are flat colours, which the faster filter choice packs nearly as well.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // Room for the largest file these samples can make, so they are compressed once; left
    // uninitialised, since the file is mostly far smaller, and then copied out at its size.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    const std::unique_ptr<std::uint8_t[]> room(new std::uint8_t[size]);
    if (png_image_write_to_memory(&png, room.get(), &size, 0, samples.data(), 0, nullptr))
        return std::vector<std::uint8_t>(room.get(), room.get() + size);
    const std::string message = png.message;
    png_image_free(&png);
    throw EOutOfResources(message);
}

} // namespace glyphora::graphics
