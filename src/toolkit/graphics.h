// The bitmap that a translation is saved from: pixels in the display's pixel format, saved as a
// BMP file at the display's colour depth.
#pragma once

#include "graphics/bitmap.h"
#include "toolkit/classes.h"

#include <string>

namespace glyphora {

// Bits per pixel of a bitmap made for a display of that colour depth: 32 on a display of 24 or
// 32 bits, 16 (5-5-5) on one of 15 or 16 bits, and 24 for any other depth or none known.
int BitsPerPixelForDepth(int depth);

// Colour depth of the display that bitmaps are made for: the primary screen's; 0 when there is
// no screen.
int ScreenColorDepth();

// A bitmap compatible with the screen: it keeps the display's colour depth of the moment it was
// made.
class TScreenBitmap : public TObject {
public:
    TScreenBitmap();

    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }
    int BitsPerPixel() const { return bitsPerPixel_; }

    // Takes pixels as the bitmap's own.
    void Assign(graphics::Bitmap pixels);
    const graphics::Bitmap& Pixels() const { return pixels_; }
    // The pixels as SaveToFile writes them: at 16 bits per pixel each channel keeps 5 bits.
    graphics::Bitmap SavedPixels() const;

    // Creates or replaces FileName with the bitmap as a BMP file at BitsPerPixel, written beside
    // it and put in its place only when whole. Throws EFCreateError ("Cannot create file %s")
    // when the file cannot be created or replaced, EWriteError ("Stream write error") when
    // writing stops short; a failed save leaves an existing file as it was.
    void SaveToFile(const std::string& FileName) const;
    // The same as a PNG file that holds exactly the pixels of SavedPixels, opaque.
    void SaveToPngFile(const std::string& FileName) const;

private:
    int bitsPerPixel_;
    graphics::Bitmap pixels_;
};

} // namespace glyphora
