// The Win32 backend's text box: the system's EDIT control, which shows and edits the text and
// hands what the user types, pastes or otherwise enters to the box's rules.
#include "toolkit/stdctrls.h"

#include "toolkit/backend.h"
#include "toolkit/win32/native.h"

#include <algorithm>

namespace glyphora {

namespace {

std::u16string WindowText(HWND hwnd) {
    std::wstring text(std::size_t(std::max(GetWindowTextLengthW(hwnd), 0)) + 1, L'\0');
    text.resize(std::size_t(std::max(GetWindowTextW(hwnd, text.data(), int(text.size())), 0)));
    return {text.begin(), text.end()};
}

std::wstring ToWide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

// The control's own length limit counts UTF-16 units: it is lifted, and the box's rules keep
// the limit in characters.
class EditWidget : public detail::NativeWidget {
public:
    explicit EditWidget(TEdit* edit) : edit_(edit) {
        CreateSystem(L"EDIT", WS_EX_CLIENTEDGE, ES_AUTOHSCROLL);
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CHAR:
            return Char(wchar_t(wParam), lParam);
        case WM_PASTE:
            edit_->PasteRequested();
            return 0;
        case WM_SYSKEYDOWN:
        case WM_KEYDOWN:
            if (IsMenuKey(wParam)) {
                ShowEditMenu();
                return 0;
            }
            return Default(msg, wParam, lParam);
        default:
            return NativeWidget::Message(msg, wParam, lParam);
        }
    }

    // An edit that came by another road (an input method) is fitted after the fact; setting
    // the fitted text notifies once more, with the text the box keeps.
    void Command(WORD code) override {
        if (code != EN_CHANGE)
            return;
        std::u16string text = WindowText(hwnd);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(hwnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        int cursor = int(end);
        if (edit_->FitEdit(text, cursor)) {
            SetWindowTextW(hwnd, ToWide(text).c_str());
            SendMessageW(hwnd, EM_SETSEL, WPARAM(cursor), LPARAM(cursor));
            return;
        }
        edit_->TextChanged(text);
    }

private:
    // The characters that are text go to the box's rules, a pair of surrogates as one; the
    // keys the box takes for editing (Backspace, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z) go on, Ctrl+V
    // pastes, and line breaks, Tab, Escape and DEL are no text of a one-line box.
    LRESULT Char(wchar_t c, LPARAM lParam) {
        constexpr wchar_t kCtrlV = 0x16;
        if (c == kCtrlV) {
            edit_->PasteRequested();
            return 0;
        }
        // Ctrl+Backspace arrives as DEL, which the system's box would insert as a character.
        if (c == L'\t' || c == L'\r' || c == L'\n' || c == 0x1B || c == 0x7F)
            return 0;
        if (!TEdit::IsText(c))
            return Default(WM_CHAR, c, lParam);
        edit_->Utf16UnitTyped(char16_t(c));
        return 0;
    }

    // Shift+F10 and the Menu key open the box's own edit menu at the text cursor.
    static bool IsMenuKey(WPARAM key) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const bool alt = GetKeyState(VK_MENU) < 0;
        return (key == VK_APPS && !shift && !ctrl && !alt) ||
               (key == VK_F10 && shift && !ctrl && !alt);
    }

    void ShowEditMenu() {
        POINT caret{0, 0};
        GetCaretPos(&caret);
        RECT box;
        GetClientRect(hwnd, &box);
        caret.y = box.bottom;
        ClientToScreen(hwnd, &caret);
        Default(WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(caret.x, caret.y));
    }

    TEdit* edit_;
};

} // namespace

namespace backend {

NativeWidget* CreateEdit(TEdit* edit) {
    auto* widget = new EditWidget(edit);
    widget->control = edit;
    return widget;
}

std::u16string EditText(const NativeWidget* edit) {
    return WindowText(edit->hwnd);
}

EditSelection Selection(const NativeWidget* edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit->hwnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {std::size_t(start), std::size_t(end)};
}

void ReplaceSelection(NativeWidget* edit, std::u16string_view text) {
    SendMessageW(edit->hwnd, EM_REPLACESEL, TRUE, LPARAM(ToWide(text).c_str()));
}

void SetEditText(NativeWidget* edit, std::u16string_view text) {
    SetWindowTextW(edit->hwnd, ToWide(text).c_str());
}

} // namespace backend

} // namespace glyphora
