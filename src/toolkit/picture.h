// Pictures: a bitmap read from a BMP file by our own reader, and the picture holder of an image
// control, which swaps in a new bitmap only once it has been read whole.
#pragma once

#include "toolkit/classes.h"
#include "toolkit/color.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

namespace glyphora {

class TBitmap : public TObject {
public:
    TBitmap() = default;

    // Reads a BMP file whole. Throws the reader's exceptions; on failure the bitmap is
    // unchanged.
    void LoadFromFile(const std::string& FileName);
    // Reads it already stretched to size (nearest neighbour), keeping only what is drawn.
    void LoadFromFileStretched(const std::string& FileName, QSize size);

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // The colour whose pixels a transparent bitmap does not draw: the bottom-left pixel of the
    // picture as stored, or white for a picture of 1 bit per pixel.
    TColor TransparentColor() const { return transparentColor_; }

    // The pixels as held, opaque (QImage::Format_RGB32).
    const QImage& Image() const { return image_; }

private:
    QImage image_;
    TColor transparentColor_ = clBlack;
};

class TPicture : public TObject {
public:
    TPicture() = default;
    ~TPicture() override;

    // Loads the file by its extension (".bmp", any case, gives a bitmap). Only when the read
    // has succeeded is the previous bitmap released and OnChange called; on failure the
    // picture keeps what it had and the error goes on.
    void LoadFromFile(const std::string& FileName);

    // Null until a picture is loaded.
    TBitmap* Bitmap() const { return bitmap_.get(); }

    // The size the holder draws the picture at, when it always stretches it to one size: the
    // picture is then read straight to that size. Empty: read whole.
    void SetLoadSize(QSize size) { loadSize_ = size; }

    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> bitmap_;
    QSize loadSize_;
};

// Nearest-neighbour stretch of a whole image to size, whole rows and columns repeated or
// dropped as graphics::stretch does.
QImage StretchImage(const QImage& image, QSize size);

} // namespace glyphora
