#include "toolkit/graphics.h"

#include "core/errors.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"
#include "graphics/file_save.h"
#include "graphics/scale.h"
#include "toolkit/controls.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <vector>

namespace glyphora {

// ---- TCanvas ----

void TCanvas::CopyRect(const QRect& Dest, TCanvas& Canvas, const QRect& Source) {
    QImage* target = Surface();
    if (!target)
        throw EInvalidOperation("Canvas does not allow drawing");
    if (Dest.isEmpty() || Source.isEmpty())
        return;
    const QImage from = Canvas.ReadPixels(Source);
    if (from.isNull() || target->isNull())
        return;
    const std::vector<int> columns = graphics::stretchTable(from.width(), Dest.width());
    const QRect drawn = Dest & target->rect();
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        const int sy = graphics::stretchSource(y - Dest.top(), from.height(), Dest.height());
        const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(target->scanLine(y));
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            out[x] = row[columns[std::size_t(x - Dest.left())]];
    }
}

// ---- TControlCanvas ----

QImage TControlCanvas::ReadPixels(const QRect& rect) {
    QWidget* client = control_ ? control_->ClientWidget() : nullptr;
    if (!client)
        return {};
    // Parts of the rectangle outside the control read as black.
    const QPixmap pixels = client->grab(rect);
    if (pixels.isNull())
        return {};
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter(&image).drawPixmap(0, 0, pixels);
    image.setDevicePixelRatio(1);
    return image;
}

// ---- colour depth ----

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

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

// ---- TScreenBitmap ----

class TScreenBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(QImage& image) : image_(image) {}

protected:
    QImage ReadPixels(const QRect& rect) override {
        return image_.isNull() ? QImage() : image_.copy(rect);
    }
    QImage* Surface() override { return &image_; }

private:
    QImage& image_;
};

TScreenBitmap::TScreenBitmap() : bitsPerPixel_(BitsPerPixelForDepth(ScreenColorDepth())) {}

TScreenBitmap::~TScreenBitmap() = default;

void TScreenBitmap::SetWidth(int width) {
    Resize(width, height_);
}

void TScreenBitmap::SetHeight(int height) {
    Resize(width_, height);
}

void TScreenBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        if (resized.isNull())
            throw EOutOfResources("Out of system resources");
        resized.fill(Qt::white);
        if (!image_.isNull()) {
            const int keepWidth = std::min(width, image_.width());
            for (int y = 0; y < std::min(height, image_.height()); ++y)
                std::memcpy(resized.scanLine(y), image_.constScanLine(y),
                            std::size_t(keepWidth) * sizeof(QRgb));
        }
    }
    image_ = std::move(resized);
    width_ = width;
    height_ = height;
}

TCanvas* TScreenBitmap::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<BitmapCanvas>(image_);
    return canvas_.get();
}

void TScreenBitmap::SaveToFile(const std::string& FileName) const {
    graphics::Bitmap bitmap;
    bitmap.width = width_;
    bitmap.height = height_;
    bitmap.pixels.resize(std::size_t(width_) * std::size_t(height_));
    // Both hold 0xFFRRGGBB per pixel, rows from the top.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&bitmap.pixels[std::size_t(y) * std::size_t(width_)], image_.constScanLine(y),
                    std::size_t(width_) * sizeof(graphics::Pixel));
    const std::vector<std::uint8_t> bytes = graphics::encodeBmp(bitmap, bitsPerPixel_);
    graphics::saveFileAtomically(FileName, bytes);
}

} // namespace glyphora
