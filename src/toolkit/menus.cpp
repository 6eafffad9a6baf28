#include "toolkit/menus.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"

namespace glyphora {

std::string ShortCutToText(const TShortCut& shortCut) {
    if (shortCut.empty())
        return {};
    std::string text;
    if (shortCut.Shift.contains(ssCtrl))
        text += "Ctrl+";
    if (shortCut.Shift.contains(ssAlt))
        text += "Alt+";
    if (shortCut.Shift.contains(ssShift))
        text += "Shift+";
    return text + shortCut.Key;
}

namespace detail {

TForm* OwningForm(const TComponent* component) {
    for (TComponent* owner = component->Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner))
            return form;
    return nullptr;
}

} // namespace detail

void TMenuItem::Click() {
    Application->Dispatch(OnClick, this);
}

} // namespace glyphora
