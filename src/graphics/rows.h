// A picture handed over one row at a time, for a writer that needs no more than a row of it at
// once: a picture made on the fly (a translation composed row by row) then never exists whole
// beside the file made from it.
#pragma once

#include "graphics/image.h"

#include <span>

namespace glyphora::graphics {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Row y (0 the top), width() pixels of 0xAARRGGBB. Rows may be asked in any order.
    virtual void row(int y, std::span<Pixel> to) = 0;
};

// The rows of a picture that is already whole.
class ImageRows final : public RowSource {
public:
    explicit ImageRows(const Image& image) : image_(image) {}
    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    void row(int y, std::span<Pixel> to) override;

private:
    const Image& image_;
};

// The whole picture, for a writer that needs all of it.
Image wholeImage(RowSource& rows);

} // namespace glyphora::graphics
