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

namespace {

// Fills menu with the items, a submenu for each item that has items of its own; each item that
// can be chosen gets the command number of its place in commands, counted from 1.
void AddItems(HMENU menu, const std::vector<TMenuItem*>& items, std::vector<TMenuItem*>& commands) {
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string text = item->Caption();
        if (!item->ShortCut().empty())
            text += "\t" + ShortCutToText(item->ShortCut());
        const UINT state = (item->Enabled() ? 0 : MF_GRAYED) | (item->Checked() ? MF_CHECKED : 0);
        if (item->Count() > 0) {
            const HMENU sub = CreatePopupMenu();
            if (!sub)
                continue;
            std::vector<TMenuItem*> subItems;
            for (int i = 0; i < item->Count(); ++i)
                subItems.push_back(item->Items(i));
            AddItems(sub, subItems, commands);
            // The menu destroys its submenus with itself.
            AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub),
                        toWide(text).c_str());
            continue;
        }
        commands.push_back(item);
        AppendMenuW(menu, MF_STRING | state, commands.size(), toWide(text).c_str());
        if (item->RadioItem()) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_STRING | MFT_RADIOCHECK;
            SetMenuItemInfoW(menu, UINT(commands.size()), FALSE, &info);
        }
    }
}

} // namespace

namespace backend {

// The menu belongs to the active window, or to the main form.
TMenuItem* TrackPopupMenu(const std::vector<TMenuItem*>& items, int X, int Y) {
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    std::vector<TMenuItem*> commands;
    AddItems(menu, items, commands);
    HWND owner = GetActiveWindow();
    if (!owner && Application->MainForm())
        owner = detail::HandleOf(Application->MainForm());
    const int chosen = int(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, X,
                                            Y, owner, nullptr));
    DestroyMenu(menu);
    if (chosen > 0 && std::size_t(chosen) <= commands.size())
        return commands[std::size_t(chosen) - 1];
    return nullptr;
}

} // namespace backend

} // namespace glyphora
