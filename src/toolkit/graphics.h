// Drawing surfaces and the bitmap that a window's pixels are copied into: a canvas on a
// control's client area, read back as the control shows it, and a bitmap in the display's pixel
// format, which is saved as a BMP file at the display's colour depth.
#pragma once

#include "toolkit/classes.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <string>

class QScreen;

namespace glyphora {

class TWinControl;

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // Copies Source of Canvas onto Dest of this canvas in one stretch: whole rows and columns
    // are repeated or dropped, none blended, so the same pixels come out on every machine.
    // When Canvas yields no pixels the copy does nothing. Throws EInvalidOperation ("Canvas
    // does not allow drawing") when this canvas cannot be drawn on.
    void CopyRect(const QRect& Dest, TCanvas& Canvas, const QRect& Source);

protected:
    // The pixels of rect as the surface holds them now, in QImage::Format_RGB32; null when
    // they cannot be read. At a device pixel ratio above 1 the image holds device pixels.
    virtual QImage ReadPixels(const QRect& rect) = 0;
    // The image that drawing goes to, or null for a surface that can only be read.
    virtual QImage* Surface() = 0;
};

// The client area of a control, origin at its top-left corner, read as the control and its
// children paint themselves at the moment of the read. Only a source: it cannot be drawn on.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TWinControl* control) : control_(control) {}

protected:
    QImage ReadPixels(const QRect& rect) override;
    QImage* Surface() override { return nullptr; }

private:
    TWinControl* control_;
};

// Bits per pixel of a bitmap made for a display of that colour depth: 32 on a display of 24 or
// 32 bits, 16 (5-5-5) on one of 15 or 16 bits, and 24 for any other depth or none known.
int BitsPerPixelForDepth(int depth);

// Colour depth of the display that bitmaps are made for: the primary screen's; 0 when there is
// no screen.
int ScreenColorDepth();

// A bitmap compatible with the screen: it keeps the display's colour depth of the moment it was
// made, and is white wherever nothing has been drawn.
class TScreenBitmap : public TObject {
public:
    TScreenBitmap();
    ~TScreenBitmap() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Each change of size keeps the pixels that stay inside and makes the new ones white.
    // Throws EOutOfResources ("Out of system resources") when the pixels cannot be held.
    void SetWidth(int width);
    void SetHeight(int height);

    int BitsPerPixel() const { return bitsPerPixel_; }
    TCanvas* Canvas();

    // The pixels, Format_RGB32; null while the bitmap is empty.
    const QImage& Image() const { return image_; }

    // Creates or replaces FileName with the bitmap as a BMP file at BitsPerPixel, written beside
    // it and put in its place only when whole. Throws EFCreateError ("Cannot create file %s")
    // when the file cannot be created or replaced, EWriteError ("Stream write error") when
    // writing stops short; a failed save leaves an existing file as it was.
    void SaveToFile(const std::string& FileName) const;

private:
    class BitmapCanvas;
    void Resize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_;
    QImage image_;
    std::unique_ptr<BitmapCanvas> canvas_;
};

} // namespace glyphora
