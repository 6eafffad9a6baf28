/*
 * Turns shortcuts into their menu text, finds the form that owns a component, and runs menu items.
 * A popup runs its OnPopup handler first, then tracks its items and passes the chosen one to
 * Click. Both handlers are entered through Application's Dispatch, so an application must exist by
 * then.
 */
#include "toolkit/menus.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"

#include <algorithm>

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

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : int(found - items_.begin());
}

void TMenuItem::Clear() {
    // The list is emptied before the first item is freed, so nothing that runs during the freeing
    // can find a freed item in items_.
    const std::vector<TMenuItem*> items = std::move(items_);
    items_.clear();
    for (TMenuItem* item : items)
        item->Free();
}

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup)
        Application->Dispatch(OnPopup, this);
    if (TMenuItem* chosen = backend::TrackPopupMenu(items_, X, Y))
        chosen->Click();
}

} // namespace glyphora
