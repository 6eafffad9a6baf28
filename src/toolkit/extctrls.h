// The picture area (a box with a sunken border whose inner area holds the cells) and the image
// control that draws a picture stretched, with its transparent colour left out.
#pragma once

#include "graphics/image.h"
#include "toolkit/controls.h"
#include "toolkit/picture.h"

#include <memory>

namespace glyphora {

class TScrollBox : public TWinControl {
public:
    // Width of the sunken border on each side.
    static constexpr int kBorderWidth = 2;

    explicit TScrollBox(TComponent* AOwner);

    // The inner area, inside the border: the child controls' positions are measured from its
    // top-left corner, and it is painted in Color at every paint. The children always lie
    // inside it, so it never scrolls.
    detail::NativeWidget* ClientNative() const override { return viewport_; }
    ~TScrollBox() override;

    // The inner area's pixels as the box shows them: Color everywhere, and each visible image's
    // drawn picture at its place, cut at the image's edges, its transparent pixels letting the
    // colour show. Composed by the translation's own drawing loop (render::composePictures),
    // so that the window shows what a save and glyphora-render make. The backend paints this.
    graphics::Image ComposedArea() const;
    // The visible image under a point of the inner area, the last one placed on top; else the
    // box. For a backend whose images have no windows of their own to take the mouse.
    TControl* ControlAt(TPoint p) const;

protected:
    void ColorChanged() override;

private:
    detail::NativeWidget* viewport_;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // No effect for bitmaps, which are shown only once read whole.
    bool IncrementalDisplay() const { return incrementalDisplay_; }
    void SetIncrementalDisplay(bool incremental) { incrementalDisplay_ = incremental; }

    // What the control paints at its top-left corner (or centred, when not stretched but
    // centred): the picture at its drawn size, with the pixels of the transparent colour
    // transparent, or all opaque when not transparent. Empty when there is nothing to draw.
    const graphics::Image& DrawnImage() const { return drawn_; }
    TPoint DrawnOrigin() const;

    // Called by the widget when its size changed.
    void Resized();

private:
    void PictureChanged();
    // Whether the picture was read again for the new size.
    bool UpdateLoadSize();
    void RebuildDrawn();

    std::unique_ptr<TPicture> picture_;
    graphics::Image drawn_;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool incrementalDisplay_ = false;
};

} // namespace glyphora
