#include "toolkit/stdctrls.h"

#include "core/utf16.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <algorithm>
#include <limits>

namespace glyphora {

namespace {

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Characters as the text box counts them: Unicode code points, so that a character outside
// the basic plane is one character, not two.
int CodePointCount(std::wstring_view text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++n)
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
    return n;
}

// The first n code points of text.
std::wstring LeftCodePoints(std::wstring_view text, int n) {
    std::size_t i = 0;
    for (int k = 0; k < n && i < text.size(); ++k, ++i)
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
    return std::wstring(text.substr(0, i));
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(std::size_t(std::max(GetWindowTextLengthW(hwnd), 0)) + 1, L'\0');
    text.resize(std::size_t(std::max(GetWindowTextW(hwnd, text.data(), int(text.size())), 0)));
    return text;
}

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT))
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            text.assign(chars, std::find(chars, chars + limit, L'\0'));
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

} // namespace

namespace detail {

// The text box's rules for what the user enters, on the control's own UTF-16 text.
class EditPeer {
public:
    explicit EditPeer(TEdit* edit) : edit_(edit) {}

    bool SettingText() const { return edit_->settingText_; }
    const std::string& Text() const { return edit_->text_; }
    void TextChanged(const std::string& text) { edit_->TextChanged(text); }

    // Case conversion for what the user enters, by the system's rules.
    std::wstring ConvertCase(std::wstring text) const {
        if (text.empty())
            return text;
        switch (edit_->charCase_) {
        case ecUpperCase:
            CharUpperBuffW(text.data(), DWORD(text.size()));
            break;
        case ecLowerCase:
            CharLowerBuffW(text.data(), DWORD(text.size()));
            break;
        case ecNormal:
            break;
        }
        return text;
    }

    // How many more characters the user can add when the selection is replaced.
    int Room(std::wstring_view current, int selectedLength) const {
        if (edit_->maxLength_ <= 0)
            return std::numeric_limits<int>::max();
        return std::max(edit_->maxLength_ - (CodePointCount(current) - selectedLength), 0);
    }
    int MaxLength() const { return edit_->maxLength_; }

private:
    TEdit* edit_;
};

} // namespace detail

namespace {

using detail::EditPeer;

// The system's EDIT control with the toolkit's rules in front of it. The control's own length
// limit counts UTF-16 units, so it is lifted and the limit in code points kept here, for typed
// characters and pastes; an edit that arrives by another road (an input method) and goes past
// the limit is undone as a whole.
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
            Paste(ClipboardText(hwnd));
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

    void Command(WORD code) override {
        if (code != EN_CHANGE)
            return;
        std::wstring text = WindowText(hwnd);
        if (!edit_.SettingText() && edit_.MaxLength() > 0 &&
            CodePointCount(text) > edit_.MaxLength()) {
            const std::wstring before = toWide(edit_.Text());
            if (CodePointCount(text) > CodePointCount(before)) {
                SetWindowTextW(hwnd, before.c_str());
                return;
            }
        }
        edit_.TextChanged(fromWide(text));
    }

    // Inserts text where the cursor is, as a paste does: the first line only, as the system's
    // one-line box takes it, case converted and cut to fit.
    void Paste(std::wstring_view text) {
        text = text.substr(0, text.find_first_of(L"\r\n"));
        const InsertRoom room = RoomAtSelection();
        const std::wstring fitted =
            LeftCodePoints(edit_.ConvertCase(std::wstring(text)), room.characters);
        if (fitted.empty() && !room.selection)
            return;
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, LPARAM(fitted.c_str()));
    }

private:
    // How many characters fit in place of the selection, and whether anything is selected.
    struct InsertRoom {
        int characters;
        bool selection;
    };
    InsertRoom RoomAtSelection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(hwnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        const std::wstring current = WindowText(hwnd);
        const std::wstring_view selected = std::wstring_view(current).substr(
            std::min<std::size_t>(start, current.size()), end > start ? end - start : 0);
        return {edit_.Room(current, CodePointCount(selected)), !selected.empty()};
    }

    // Typed characters are converted and counted here; the keys the box takes for editing
    // (Backspace, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z) go on, Ctrl+V pastes by the rules above, and
    // line breaks, Tab, Escape and DEL are no text of a one-line box.
    LRESULT Char(wchar_t c, LPARAM lParam) {
        constexpr wchar_t kCtrlV = 0x16;
        if (c == kCtrlV) {
            Paste(ClipboardText(hwnd));
            return 0;
        }
        // Ctrl+Backspace arrives as DEL, which the system's box would insert as a character.
        if (c == L'\t' || c == L'\r' || c == L'\n' || c == 0x1B || c == 0x7F)
            return 0;
        if (c < 0x20)
            return Default(WM_CHAR, c, lParam);
        if (IsLowSurrogate(c)) {
            if (!pendingHighSurrogate_)
                return 0;
            pendingHighSurrogate_ = false;
            return Default(WM_CHAR, c, lParam);
        }
        if (RoomAtSelection().characters <= 0)
            return 0;
        if (IsHighSurrogate(c)) {
            pendingHighSurrogate_ = true;
            return Default(WM_CHAR, c, lParam);
        }
        return Default(WM_CHAR, edit_.ConvertCase(std::wstring(1, c)).front(), lParam);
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

    EditPeer edit_;
    bool pendingHighSurrogate_ = false;
};

} // namespace

namespace backend {

NativeWidget* CreateEdit(TEdit* edit) {
    auto* widget = new EditWidget(edit);
    widget->control = edit;
    return widget;
}

} // namespace backend

void TEdit::SetText(const std::string& text) {
    if (text == text_)
        return;
    settingText_ = true;
    SetWindowTextW(detail::HandleOf(this), toWide(text).c_str());
    settingText_ = false;
}

void TEdit::PasteText(const std::string& text) {
    static_cast<EditWidget*>(Native())->Paste(toWide(text));
}

} // namespace glyphora
