#include "toolkit/graphics.h"

#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "graphics/file_save.h"
#include "graphics/png_writer.h"

#include <vector>

namespace glyphora {

int BitsPerPixelForDepth(int depth) {
    switch (depth) {
    case 24:
    case 32:
        return 32;
    case 15:
    case 16:
        return 16;
    default:
        return 24;
    }
}

TScreenBitmap::TScreenBitmap() : bitsPerPixel_(BitsPerPixelForDepth(ScreenColorDepth())) {}

void TScreenBitmap::Assign(graphics::Bitmap pixels) {
    pixels_ = std::move(pixels);
}

// Read back from the very bytes a file would hold, so that no second account of the depth
// conversion can drift from the writer's.
graphics::Bitmap TScreenBitmap::SavedPixels() const {
    return graphics::decodeBmp(graphics::encodeBmp(pixels_, bitsPerPixel_));
}

void TScreenBitmap::SaveToFile(const std::string& FileName) const {
    const std::vector<std::uint8_t> bytes = graphics::encodeBmp(pixels_, bitsPerPixel_);
    graphics::saveFileAtomically(FileName, bytes);
}

// From the BMP's own pixels, so that the two formats can never hold different pictures.
void TScreenBitmap::SaveToPngFile(const std::string& FileName) const {
    const graphics::Bitmap saved = SavedPixels();
    graphics::Image image;
    image.width = saved.width;
    image.height = saved.height;
    image.pixels = saved.pixels;
    graphics::saveFileAtomically(FileName, graphics::encodePng(image));
}

} // namespace glyphora
