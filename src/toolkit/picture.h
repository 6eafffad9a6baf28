// Pictures: a bitmap read from a BMP file by our own reader, and the picture holder of an image
// control, which swaps in a new bitmap only once it has been read whole.
#pragma once

#include "graphics/bitmap.h"
#include "toolkit/classes.h"
#include "toolkit/color.h"
#include "toolkit/types.h"

#include <functional>
#include <memory>
#include <string>

namespace glyphora {

class TBitmap : public TObject {
public:
    TBitmap() = default;

    // Reads a BMP file whole, or already stretched to size (nearest neighbour) when size is not
    // empty, keeping only what is drawn. Throws the reader's exceptions; on failure the bitmap
    // is unchanged.
    void LoadFromFile(const std::string& FileName, TSize size = {});

    bool Empty() const { return pixels_.empty(); }
    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }

    // The colour whose pixels a transparent bitmap does not draw: the bottom-left pixel of the
    // picture as stored, or white for a picture of 1 bit per pixel.
    TColor TransparentColor() const { return PixelColor(pixels_.transparentColor); }

    // The pixels as held, opaque.
    const graphics::Bitmap& Pixels() const { return pixels_; }

private:
    graphics::Bitmap pixels_;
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
    // picture is then read straight to that size. Empty: read whole. A picture read from a file
    // before is read again at the new size, and OnChange called: true then.
    bool SetLoadSize(TSize size);

    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> bitmap_;
    TSize loadSize_;
    // The file the bitmap was read from.
    std::string fileName_;
};

} // namespace glyphora
