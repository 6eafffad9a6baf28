// The image control's drawing rules, shared by every platform: what it draws is worked out here,
// and the platform's widget only paints DrawnImage at DrawnOrigin.
#include "toolkit/extctrls.h"

#include "graphics/scale.h"
#include "render/translation.h"
#include "toolkit/backend.h"

namespace glyphora {

// ---- TScrollBox ----

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner, backend::CreateScrollBoxFrame(this)),
      viewport_(backend::CreateScrollBoxClient(this, Native())) {
    SetColor(clWindow);
}

TScrollBox::~TScrollBox() {
    backend::Destroy(viewport_);
}

void TScrollBox::ColorChanged() {
    backend::Invalidate(viewport_);
}

graphics::Image TScrollBox::ComposedArea() const {
    std::vector<graphics::Image> cut;
    std::vector<render::PlacedPicture> placed;
    cut.reserve(std::size_t(ControlCount()));
    for (int i = 0; i < ControlCount(); ++i) {
        const auto* image = dynamic_cast<const TImage*>(Controls(i));
        if (!image || !image->Visible() || image->DrawnImage().empty())
            continue;
        const graphics::Image& drawn = image->DrawnImage();
        const TPoint origin = image->DrawnOrigin();
        const TRect bounds = image->BoundsRect();
        if (origin.X >= 0 && origin.Y >= 0 && origin.X + drawn.width <= bounds.Width() &&
            origin.Y + drawn.height <= bounds.Height()) {
            placed.push_back({&drawn, bounds.Left + origin.X, bounds.Top + origin.Y});
            continue;
        }
        // A picture larger than its control (shown centred, not stretched) is cut at the
        // control's edges.
        const render::PlacedPicture inside{&drawn, origin.X, origin.Y};
        cut.push_back(render::composePictures({&inside, 1}, bounds.Width(), bounds.Height(),
                                              graphics::kTransparent));
        placed.push_back({&cut.back(), bounds.Left, bounds.Top});
    }
    return render::composePictures(placed, ClientWidth(), ClientHeight(),
                                   ColorToPixel(Color()) | graphics::kOpaque);
}

TControl* TScrollBox::ControlAt(TPoint p) const {
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TControl* c = Controls(i);
        if (c->Visible() && dynamic_cast<TImage*>(c) && p.X >= c->Left() && p.Y >= c->Top() &&
            p.X < c->Left() + c->Width() && p.Y < c->Top() + c->Height())
            return c;
    }
    return const_cast<TScrollBox*>(this);
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner, backend::CreateImage(this)), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    if (!UpdateLoadSize())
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

// A stretched picture is read from its file again at the new size, so that a cell on a screen
// of another scale is drawn from the picture's own pixels rather than from the old cell's.
void TImage::Resized() {
    if (!UpdateLoadSize() && stretch_)
        RebuildDrawn();
}

void TImage::PictureChanged() {
    RebuildDrawn();
}

bool TImage::UpdateLoadSize() {
    return picture_->SetLoadSize(stretch_ ? TSize{Width(), Height()} : TSize{});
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
