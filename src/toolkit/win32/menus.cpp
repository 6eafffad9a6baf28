#include "toolkit/menus.h"

#include "core/utf16.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <algorithm>
#include <vector>

namespace glyphora {

namespace detail {

// The window-wide key of a menu item: the items that have one, looked through by the message
// loop for each key pressed.
class NativeShortCut {
public:
    explicit NativeShortCut(TMenuItem* item) : item_(item) { Items().push_back(item); }
    ~NativeShortCut() { std::erase(Items(), item_); }
    NativeShortCut(const NativeShortCut&) = delete;
    NativeShortCut& operator=(const NativeShortCut&) = delete;

    static std::vector<TMenuItem*>& Items() {
        static std::vector<TMenuItem*> items;
        return items;
    }

private:
    TMenuItem* item_;
};

} // namespace detail

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetShortCut(const TShortCut& shortCut) {
    shortCut_ = shortCut;
    nativeShortCut_.reset();
    if (!shortCut.empty() && detail::OwningForm(this))
        nativeShortCut_ = std::make_unique<detail::NativeShortCut>(this);
}

namespace win32 {

// Letters and digits have the virtual-key codes of their upper-case characters. The focused
// control never sees a key that is a shortcut: the boxes of this program take no Ctrl or Alt
// letters that the menus use.
bool HandleShortCut(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const auto key = char(msg.wParam);
    if (msg.wParam > 0xFF || !((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
        return false;
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.insert(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.insert(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        shift.insert(ssAlt);
    const TShortCut pressed{key, shift};
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    for (TMenuItem* item : detail::NativeShortCut::Items()) {
        if (item->ShortCut() != pressed || detail::HandleOf(detail::OwningForm(item)) != root)
            continue;
        if (item->Enabled())
            item->Click();
        return true;
    }
    return false;
}

} // namespace win32

// The menu belongs to the active window, or to the main form; the chosen item runs once the
// menu has closed.
void TPopupMenu::Popup(int X, int Y) {
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TMenuItem* item = items_[i];
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string text = item->Caption();
        if (!item->ShortCut().empty())
            text += "\t" + ShortCutToText(item->ShortCut());
        AppendMenuW(menu, MF_STRING | (item->Enabled() ? 0 : MF_GRAYED), i + 1,
                    toWide(text).c_str());
    }
    HWND owner = GetActiveWindow();
    if (!owner && Application->MainForm())
        owner = detail::HandleOf(Application->MainForm());
    const int chosen = int(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, X,
                                            Y, owner, nullptr));
    DestroyMenu(menu);
    if (chosen > 0 && std::size_t(chosen) <= items_.size())
        items_[std::size_t(chosen) - 1]->Click();
}

} // namespace glyphora
