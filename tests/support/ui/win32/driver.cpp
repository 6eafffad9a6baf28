// The test driver under Win32: input goes in as the messages the system posts for the keyboard
// and the mouse, handled by a message pump that does what the application's loop does; pixels
// come back from the windows painting themselves into a device-independent bitmap.
#include "support/window_driver.h"

#include "core/utf16.h"
#include "toolkit/win32/native.h"

#include <windows.h>

#include <array>
#include <cstring>

namespace glyphora::test::ui {
namespace {

// What the application's message loop does with each message: shortcuts first.
void ProcessEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (win32::HandleShortCut(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND HandleOfControl(const TWinControl* control) {
    return detail::HandleOf(control);
}

// The keyboard state that GetKeyState reports while the messages of one key stroke are
// handled: the modifiers held down, and no others.
class HeldModifiers {
public:
    explicit HeldModifiers(const TShiftState& shift) {
        GetKeyboardState(saved_.data());
        std::array<BYTE, 256> state = saved_;
        const auto hold = [&](int key, bool down) { state[std::size_t(key)] = down ? 0x80 : 0; };
        hold(VK_SHIFT, shift.contains(ssShift));
        hold(VK_CONTROL, shift.contains(ssCtrl));
        hold(VK_MENU, shift.contains(ssAlt));
        SetKeyboardState(state.data());
    }
    ~HeldModifiers() { SetKeyboardState(saved_.data()); }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    std::array<BYTE, 256> saved_{};
};

UINT VirtualKey(Key key) {
    switch (key) {
    case Key::Backspace:
        return VK_BACK;
    case Key::Delete:
        return VK_DELETE;
    case Key::Home:
        return VK_HOME;
    case Key::End:
        return VK_END;
    case Key::Left:
        return VK_LEFT;
    case Key::Right:
        return VK_RIGHT;
    case Key::F10:
        return VK_F10;
    case Key::Menu:
        return VK_APPS;
    }
    return 0;
}

// A key stroke as the keyboard posts it: down and up, with the key's scan code; the pump's
// TranslateMessage adds the character it types. Alt makes the system's key messages.
void Stroke(HWND hwnd, UINT vk, const TShiftState& shift) {
    HeldModifiers held(shift);
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const bool alt = shift.contains(ssAlt);
    const LPARAM down = LPARAM(1 | (scan << 16) | (alt ? 1u << 29 : 0u));
    const LPARAM up = LPARAM(1 | (scan << 16) | (alt ? 1u << 29 : 0u) | (3u << 30));
    PostMessageW(hwnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    PostMessageW(hwnd, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
    ProcessEvents();
}

// The control's window, or its deepest visible child window, under a point of the form's
// client area; the point in that window's client coordinates.
HWND WindowAt(TForm* form, POINT& point) {
    HWND hwnd = detail::ClientHandleOf(form);
    for (;;) {
        const HWND child =
            ChildWindowFromPointEx(hwnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == hwnd)
            return hwnd;
        MapWindowPoints(hwnd, child, &point, 1);
        hwnd = child;
    }
}

} // namespace

void Type(TWinControl* control, std::string_view utf8) {
    const HWND hwnd = HandleOfControl(control);
    for (const wchar_t unit : toWide(utf8)) {
        PostMessageW(hwnd, WM_CHAR, WPARAM(unit), 1);
        ProcessEvents();
    }
}

void Press(TWinControl* control, Key key, const TShiftState& shift) {
    Stroke(HandleOfControl(control), VirtualKey(key), shift);
}

// Letters and digits have the virtual-key codes of their upper-case characters.
void Press(TWinControl* control, const TShortCut& shortCut) {
    Stroke(HandleOfControl(control), UINT(shortCut.Key), shortCut.Shift);
}

void Paste(TWinControl* control) {
    Press(control, TShortCut{'V', {ssCtrl}});
}

void SetClipboardText(const std::string& utf8) {
    const std::wstring text = toWide(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = fromWide(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

bool ClipboardHasPicture() {
    return IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP);
}

// The second press of a double click comes as the double-click message.
void DoubleClick(TForm* form, TPoint at) {
    POINT point{at.X, at.Y};
    const HWND hwnd = WindowAt(form, point);
    const LPARAM where = MAKELPARAM(point.x, point.y);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, where);
    PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, where);
    ProcessEvents();
}

void Close(TForm* form) {
    PostMessageW(detail::HandleOf(form), WM_CLOSE, 0, 0);
    ProcessEvents();
}

void Move(TForm* form, TPoint topLeft) {
    SetWindowPos(detail::HandleOf(form), nullptr, topLeft.X, topLeft.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ProcessEvents();
}

void Minimize(TForm* form) {
    ShowWindow(detail::HandleOf(form), SW_MINIMIZE);
    ProcessEvents();
}

bool Activate(TForm* form) {
    const HWND hwnd = detail::HandleOf(form);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    ProcessEvents();
    return GetActiveWindow() == hwnd;
}

TControl* FocusedControl() {
    const detail::NativeWidget* widget = detail::WidgetOfWindow(GetFocus());
    return widget ? widget->control : nullptr;
}

// What the screen shows of the client area once every window in it has painted, read back from
// the window's device context as the user sees it, borders and child windows included.
graphics::Image Grab(const TWinControl* control) {
    const HWND client = detail::ClientHandleOf(control);
    RedrawWindow(client, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ProcessEvents();
    RECT area;
    GetClientRect(client, &area);
    win32::MemoryCanvas canvas(int(area.right), int(area.bottom));
    const HDC screen = GetDC(client);
    BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), screen, 0, 0, SRCCOPY);
    ReleaseDC(client, screen);
    return canvas.Pixels();
}

} // namespace glyphora::test::ui
