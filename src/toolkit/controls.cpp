// The parts of controls that every platform shares.
#include "toolkit/controls.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/menus.h"

#include <algorithm>
#include <cstdint>

namespace glyphora {

// The 64-bit product cannot overflow, and d must be positive. Division truncates towards zero, so
// a negative product is negated, rounded and negated back: -5 * 3 / 2 gives p = -15, half = 1, (15
// + 1) / 2 = 8, hence -8.
int ScaleValue(int v, int m, int d) {
    const std::int64_t p = std::int64_t(v) * m;
    const std::int64_t half = d / 2;
    return int(p >= 0 ? (p + half) / d : -((-p + half) / d));
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner, detail::NativeWidget* native)
    : TComponent(AOwner), native_(native) {}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
    // Components that this control owns are freed later, in the base destructor, when the system
    // may have destroyed their windows along with this one; backend::Destroy allows for that.
    backend::Destroy(native_);
}

// Each parent is realigned only once its list is up to date: the old one closes the gap, the new
// one makes room. The control joins at the end of the new list, so it is placed after siblings of
// the same alignment.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    TWinControl* old = parent_;
    if (old)
        std::erase(old->controls_, this);
    parent_ = parent;
    backend::SetParent(native_, old ? old->ClientNative() : nullptr,
                       parent_ ? parent_->ClientNative() : nullptr);
    if (old)
        old->Realign();
    if (parent_) {
        parent_->controls_.push_back(this);
        // Applies the flag that SetVisible merely records while there is no parent.
        backend::SetVisible(native_, visible_);
        parent_->Realign();
    }
}

int TControl::Left() const {
    return backend::Bounds(native_).Left;
}
int TControl::Top() const {
    return backend::Bounds(native_).Top;
}
int TControl::Width() const {
    return backend::Bounds(native_).Width();
}
int TControl::Height() const {
    return backend::Bounds(native_).Height();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (parent_)
        backend::SetVisible(native_, visible);
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    backend::SetEnabled(native_, enabled);
}

void TControl::Invalidate() {
    backend::Invalidate(native_);
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

// For an aligned control the bounds are a request: the parent's layout keeps its height or width
// and may override the rest. Realign calls backend::SetBounds directly, so it does not come back
// here.
void TControl::SetBounds(int left, int top, int width, int height) {
    backend::SetBounds(native_, left, top, width, height);
    if (parent_ && align_ != alNone)
        parent_->Realign();
    // Comes last, so that the children are laid out in the size that the parent's layout settled
    // on.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->Realign();
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
}

bool TControl::ContextPopup(TPoint screenPos) {
    if (!popupMenu_)
        return false;
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(screenPos.X, screenPos.Y);
    return true;
}

void TControl::DblClick() {
    Application->Dispatch(OnDblClick, this);
}

// The walk ends at the topmost control without testing its flags, so a control that has no parent
// passes.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c && c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner, detail::NativeWidget* native)
    : TControl(AOwner, native) {
    backend::SetTabStop(native, false);
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    backend::SetTabStop(Native(), tabStop);
}

void TWinControl::SetFocus() {
    backend::SetFocus(Native());
}

bool TWinControl::Focused() const {
    return backend::HasFocus(Native());
}

TRect TWinControl::ClientRect() const {
    return backend::ClientRect(Native(), ClientNative());
}

graphics::Image TWinControl::PaintedPixels() const {
    return ClientNative() ? backend::PaintedPixels(ClientNative()) : graphics::Image{};
}

// Children are unlinked, not deleted, because their owners free them. Without this, a child
// destroyed later would erase itself from a list that no longer exists.
TWinControl::~TWinControl() {
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

// Each aligned child takes its strip from a shrinking rectangle, and list order decides who is
// nearer the edge. In a 200 x 100 area, a top child 20 high and a left child 50 wide leave the
// client child 150 x 80 at (50, 20). When the strips use up more than there is, the remaining size
// turns negative and the backend takes it as 0.
void TWinControl::Realign() {
    int left = 0;
    int top = 0;
    int right = ClientWidth();
    int bottom = ClientHeight();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != pass || !c->Visible())
                continue;
            switch (pass) {
            case alTop:
                backend::SetBounds(c->Native(), left, top, right - left, c->Height());
                top += c->Height();
                break;
            case alBottom:
                // Subtracted before placing, since bounds start at the top-left corner; alRight
                // does the same with the width.
                bottom -= c->Height();
                backend::SetBounds(c->Native(), left, bottom, right - left, c->Height());
                break;
            case alLeft:
                backend::SetBounds(c->Native(), left, top, c->Width(), bottom - top);
                left += c->Width();
                break;
            case alRight:
                right -= c->Width();
                backend::SetBounds(c->Native(), right, top, c->Width(), bottom - top);
                break;
            case alClient:
                // Takes nothing from the rectangle, so several alClient children all get the same
                // bounds.
                backend::SetBounds(c->Native(), left, top, right - left, bottom - top);
                break;
            case alNone:
                break;
            }
        }
    }
}

} // namespace glyphora
