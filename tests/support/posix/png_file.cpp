/*
 * Reads a PNG with libpng's simplified API and packs its samples into whole-pixel integers.
 */
#include "support/png_file.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace glyphora::test {

graphics::Image readPngFile(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw std::runtime_error(path + ": " + png.message);
    // Has to be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts whatever the
    // file stores to four 8-bit samples.
    png.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, samples.data(), 0, nullptr))
        throw std::runtime_error(path + ": " + png.message);
    graphics::Image image(int(png.width), int(png.height), 0);
    // Samples lie as blue, green, red, alpha: bytes 10 20 30 FF become 0xFF302010.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = graphics::Pixel(samples[4 * i + 3]) << 24 |
                          graphics::Pixel(samples[4 * i + 2]) << 16 |
                          graphics::Pixel(samples[4 * i + 1]) << 8 | samples[4 * i];
    return image;
}

} // namespace glyphora::test
