#include "toolkit/picture.h"

#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "graphics/scale.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace glyphora {

namespace {

TColor ToColor(graphics::Pixel p) {
    return RGBColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

QImage ToImage(const graphics::Bitmap& bitmap) {
    if (bitmap.empty())
        return {};
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    // Both hold 0xFFRRGGBB per pixel, row by row from the top.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(image.scanLine(y), &bitmap.pixels[std::size_t(y) * std::size_t(bitmap.width)],
                    std::size_t(bitmap.width) * sizeof(graphics::Pixel));
    return image;
}

std::string LowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace

void TBitmap::LoadFromFile(const std::string& FileName) {
    const graphics::Bitmap bitmap = graphics::loadBmpFile(FileName);
    image_ = ToImage(bitmap);
    transparentColor_ = ToColor(bitmap.transparentColor);
}

void TBitmap::LoadFromFileStretched(const std::string& FileName, QSize size) {
    const graphics::Bitmap bitmap =
        graphics::loadBmpFileStretched(FileName, size.width(), size.height());
    image_ = ToImage(bitmap);
    transparentColor_ = ToColor(bitmap.transparentColor);
}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& FileName) {
    const std::string ext = LowerExtension(FileName);
    if (ext != ".bmp")
        throw Exception("Unknown picture file extension (" + ext + ")");
    auto bitmap = std::make_unique<TBitmap>();
    if (loadSize_.isEmpty())
        bitmap->LoadFromFile(FileName);
    else
        bitmap->LoadFromFileStretched(FileName, loadSize_);
    bitmap_ = std::move(bitmap);
    if (OnChange)
        OnChange();
}

QImage StretchImage(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    if (image.size() == size)
        return image;
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const std::vector<int> columns = graphics::stretchTable(src.width(), size.width());
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            src.constScanLine(graphics::stretchSource(y, src.height(), size.height())));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[std::size_t(x)]];
    }
    return out;
}

} // namespace glyphora
