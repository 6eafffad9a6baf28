// The parts of controls that every platform shares.
#include "toolkit/controls.h"

#include "toolkit/forms.h"
#include "toolkit/menus.h"

#include <cstdint>

namespace glyphora {

int ScaleValue(int v, int m, int d) {
    const std::int64_t p = std::int64_t(v) * m;
    const std::int64_t half = d / 2;
    return int(p >= 0 ? (p + half) / d : -((-p + half) / d));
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

} // namespace glyphora
