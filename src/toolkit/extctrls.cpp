// The image control's drawing rules, shared by every platform: what it draws is worked out here,
// and the platform's widget only paints DrawnImage at DrawnOrigin.
#include "toolkit/extctrls.h"

#include "graphics/scale.h"

namespace glyphora {

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    UpdateLoadSize();
    RebuildDrawn();
}

void TImage::SetCenter(bool center) {
    if (center == center_)
        return;
    center_ = center;
    Invalidate();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    RebuildDrawn();
}

TPoint TImage::DrawnOrigin() const {
    if (stretch_ || !center_ || drawn_.empty())
        return {0, 0};
    return {(Width() - drawn_.width) / 2, (Height() - drawn_.height) / 2};
}

void TImage::Resized() {
    UpdateLoadSize();
    if (stretch_)
        RebuildDrawn();
}

void TImage::PictureChanged() {
    RebuildDrawn();
}

void TImage::UpdateLoadSize() {
    picture_->SetLoadSize(stretch_ ? TSize{Width(), Height()} : TSize{});
}

// A stretched picture was read at the control's size already, so the stretch below copies
// nothing unless the control has been resized since.
void TImage::RebuildDrawn() {
    const TBitmap* bitmap = picture_->Bitmap();
    if (!bitmap || bitmap->Empty()) {
        drawn_ = {};
    } else {
        const graphics::Bitmap& source = bitmap->Pixels();
        const bool resize = stretch_ && (source.width != Width() || source.height != Height());
        graphics::Bitmap resized;
        if (resize)
            resized = graphics::stretch(source, Width(), Height());
        const graphics::Bitmap& shown = resize ? resized : source;
        drawn_ = transparent_ ? graphics::keyTransparent(shown) : graphics::opaque(shown);
    }
    Invalidate();
}

} // namespace glyphora
