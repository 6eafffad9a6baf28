#include "toolkit/menus.h"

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

void TMenuItem::Click() {
    Application->Dispatch(OnClick, this);
}

} // namespace glyphora
