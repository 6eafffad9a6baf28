// The parts of controls that every platform shares.
#include "toolkit/controls.h"

#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/platform_p.h"

#include <cstdint>

namespace glyphora {

int ScaleValue(int v, int m, int d) {
    const std::int64_t p = std::int64_t(v) * m;
    const std::int64_t half = d / 2;
    return int(p >= 0 ? (p + half) / d : -((-p + half) / d));
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    detail::PlaceControl(this, left, top, width, height);
    if (parent_ && align_ != alNone)
        parent_->Realign();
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

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c && c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

TWinControl::~TWinControl() {
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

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
                detail::PlaceControl(c, left, top, right - left, c->Height());
                top += c->Height();
                break;
            case alBottom:
                bottom -= c->Height();
                detail::PlaceControl(c, left, bottom, right - left, c->Height());
                break;
            case alLeft:
                detail::PlaceControl(c, left, top, c->Width(), bottom - top);
                left += c->Width();
                break;
            case alRight:
                right -= c->Width();
                detail::PlaceControl(c, right, top, c->Width(), bottom - top);
                break;
            case alClient:
                detail::PlaceControl(c, left, top, right - left, bottom - top);
                break;
            case alNone:
                break;
            }
        }
    }
}

} // namespace glyphora
