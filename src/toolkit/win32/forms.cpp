#include "toolkit/forms.h"

#include "core/utf16.h"
#include "toolkit/backend.h"
#include "toolkit/win32/native.h"

#include <algorithm>

namespace glyphora {

namespace {

// The pixels per inch that form descriptions are designed at.
constexpr int kDesignPixelsPerInch = 96;

class FormWidget : public detail::NativeWidget {
public:
    explicit FormWidget(TForm* form) : form_(form) {
        CreateOwn(0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    }
    ~FormWidget() override {
        if (font)
            DeleteObject(font);
    }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd, &r);
            const HBRUSH brush = CreateSolidBrush(win32::ToColorRef(form_->Color()));
            FillRect(HDC(wParam), &r, brush);
            DeleteObject(brush);
            return 1;
        }
        case WM_SIZE:
            // A minimised window has no client area; its controls keep their places for the
            // restore.
            if (wParam != SIZE_MINIMIZED)
                form_->Realign();
            return 0;
        case WM_CLOSE:
            if (form_->CloseRequested())
                ShowWindow(hwnd, SW_HIDE);
            return 0;
        // The session ends, and the program with it, once every window has answered: what a
        // close stores is stored now.
        case WM_ENDSESSION:
            if (wParam)
                Application->EndRequested();
            return 0;
        case WM_GETFONT:
            return LRESULT(font);
        case WM_DPICHANGED: {
            // On a screen of another scale the form is laid out anew by its own rule, in the
            // rectangle that the system proposes for it there; nothing is stretched.
            form_->ScreenScaleChanged(HIWORD(wParam));
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back to where it was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(hwnd, focus))
                    lastFocus = focus;
            }
            return Default(msg, wParam, lParam);
        case WM_SETFOCUS: {
            HWND target = lastFocus && IsWindow(lastFocus) && IsChild(hwnd, lastFocus)
                              ? lastFocus
                              : detail::HandleOf(form_->ActiveControl());
            if (target && IsWindowEnabled(target) && IsWindowVisible(target))
                ::SetFocus(target);
            return 0;
        }
        default:
            return NativeWidget::Message(msg, wParam, lParam);
        }
    }

    HFONT font = nullptr;
    HWND lastFocus = nullptr;
    bool shown = false;

private:
    TForm* form_;
};

FormWidget* FormOf(const detail::NativeWidget* native) {
    return static_cast<FormWidget*>(const_cast<detail::NativeWidget*>(native));
}

DWORD StyleOf(HWND hwnd) {
    return DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
}
DWORD ExStyleOf(HWND hwnd) {
    return DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
}

// The frame size that holds a client area of that size with the window's styles.
SIZE FrameSizeFor(HWND hwnd, int clientWidth, int clientHeight) {
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, StyleOf(hwnd), FALSE, ExStyleOf(hwnd));
    return {r.right - r.left, r.bottom - r.top};
}

void ResizeClient(HWND hwnd, int width, int height) {
    const SIZE frame = FrameSizeFor(hwnd, width, height);
    SetWindowPos(hwnd, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ClientArea(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

} // namespace

namespace backend {

NativeWidget* CreateForm(TForm* form) {
    auto* widget = new FormWidget(form);
    widget->control = form;
    return widget;
}

void SetCaption(NativeWidget* form, const std::string& caption) {
    SetWindowTextW(form->hwnd, toWide(caption).c_str());
}

void MoveFrame(NativeWidget* form, int left, int top) {
    SetWindowPos(form->hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetFrameBounds(NativeWidget* form, const TRect& frame) {
    SetWindowPos(form->hwnd, nullptr, frame.Left, frame.Top, std::max(frame.Width(), 0),
                 std::max(frame.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame's style alone keeps the user from sizing it.
void SetClientSize(NativeWidget* form, int width, int height, bool) {
    ResizeClient(form->hwnd, width, height);
}

// The client area keeps its size when the frame changes.
void SetFrameStyle(NativeWidget* form, TFormBorderStyle borderStyle, bool systemMenu, bool minimize,
                   bool maximize) {
    const HWND hwnd = form->hwnd;
    DWORD style = (StyleOf(hwnd) & (WS_VISIBLE | WS_MINIMIZE | WS_DISABLED)) | WS_CLIPCHILDREN;
    DWORD exStyle = ExStyleOf(hwnd) & ~DWORD(WS_EX_DLGMODALFRAME);
    if (borderStyle == bsNone) {
        style |= WS_POPUP;
    } else {
        style |= WS_OVERLAPPED | WS_CAPTION;
        if (borderStyle == bsSizeable)
            style |= WS_THICKFRAME;
        if (borderStyle == bsDialog)
            exStyle |= WS_EX_DLGMODALFRAME;
        if (systemMenu)
            style |= WS_SYSMENU;
        if (minimize)
            style |= WS_MINIMIZEBOX;
        if (maximize)
            style |= WS_MAXIMIZEBOX;
    }
    const RECT client = ClientArea(hwnd);
    SetWindowLongPtrW(hwnd, GWL_STYLE, LONG_PTR(style));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(exStyle));
    const SIZE frame = FrameSizeFor(hwnd, int(client.right), int(client.bottom));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TSize BorderSize(TFormBorderStyle style) {
    switch (style) {
    case bsNone:
        return {0, 0};
    case bsSingle:
        return {GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
    case bsDialog:
        return {GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME)};
    case bsSizeable:
        break;
    }
    return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)};
}

// The system's record, taken as it is, minimised and maximised positions included; only the show
// command is told from the window's state, so that a hidden window reads as shown normally.
TWindowPlacement WindowPlacement(const NativeWidget* form) {
    const HWND hwnd = form->hwnd;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(hwnd, &wp);
    TWindowPlacement placement;
    placement.Flags = int(wp.flags);
    placement.ShowCmd = IsIconic(hwnd)   ? swShowMinimized
                        : IsZoomed(hwnd) ? swShowMaximized
                                         : swShowNormal;
    placement.MinPosition = {int(wp.ptMinPosition.x), int(wp.ptMinPosition.y)};
    placement.MaxPosition = {int(wp.ptMaxPosition.x), int(wp.ptMaxPosition.y)};
    const RECT& r = wp.rcNormalPosition;
    placement.NormalPosition = {int(r.left), int(r.top), int(r.right), int(r.bottom)};
    return placement;
}

void SetWindowPlacement(NativeWidget* form, const TWindowPlacement& placement, bool fixedSize) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.flags = UINT(placement.Flags);
    wp.showCmd = UINT(placement.ShowCmd);
    wp.ptMinPosition = {placement.MinPosition.X, placement.MinPosition.Y};
    wp.ptMaxPosition = {placement.MaxPosition.X, placement.MaxPosition.Y};
    const TRect& r = placement.NormalPosition;
    wp.rcNormalPosition = {r.Left, r.Top, r.Right, r.Bottom};
    if (fixedSize) {
        RECT frame;
        GetWindowRect(form->hwnd, &frame);
        wp.rcNormalPosition.right = r.Left + (frame.right - frame.left);
        wp.rcNormalPosition.bottom = r.Top + (frame.bottom - frame.top);
    }
    ::SetWindowPlacement(form->hwnd, &wp);
}

bool HandleAllocated(const NativeWidget* form) {
    return FormOf(form)->shown;
}

bool Showing(const NativeWidget* form) {
    return IsWindowVisible(form->hwnd);
}

bool Minimized(const NativeWidget* form) {
    return IsIconic(form->hwnd);
}

// The first show takes the show command the program was started with (maximised, minimised),
// as the system hands it to the first window shown.
void ShowWindow(NativeWidget* form) {
    FormWidget* widget = FormOf(form);
    if (IsWindowVisible(widget->hwnd)) {
        if (IsIconic(widget->hwnd))
            ::ShowWindow(widget->hwnd, SW_RESTORE);
        SetForegroundWindow(widget->hwnd);
        return;
    }
    ::ShowWindow(widget->hwnd, widget->shown ? SW_SHOW : SW_SHOWDEFAULT);
    widget->shown = true;
    UpdateWindow(widget->hwnd);
}

void RequestClose(NativeWidget* form) {
    SendMessageW(form->hwnd, WM_CLOSE, 0, 0);
}

TControl* FocusedControl(const NativeWidget* form) {
    const FormWidget* widget = FormOf(form);
    HWND focus = GetFocus();
    if (!focus || !IsChild(widget->hwnd, focus))
        focus = widget->lastFocus;
    if (!focus || !IsChild(widget->hwnd, focus))
        return nullptr;
    const NativeWidget* native = detail::WidgetOfWindow(focus);
    return native ? native->control : nullptr;
}

void SetLastFocus(NativeWidget* form, NativeWidget* control) {
    FormOf(form)->lastFocus = control ? control->hwnd : nullptr;
}

void SetFont(NativeWidget* form, const TFont& font) {
    FormWidget* widget = FormOf(form);
    const HFONT created =
        CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, toWide(font.Name).c_str());
    if (!created)
        return;
    const HFONT previous = widget->font;
    widget->font = created;
    EnumChildWindows(
        widget->hwnd,
        [](HWND child, LPARAM f) -> BOOL {
            SendMessageW(child, WM_SETFONT, WPARAM(f), TRUE);
            return TRUE;
        },
        LPARAM(created));
    if (previous)
        DeleteObject(previous);
}

int FontTextHeight(const NativeWidget* form) {
    const FormWidget* widget = FormOf(form);
    const HDC dc = GetDC(widget->hwnd);
    const HGDIOBJ previous = SelectObject(dc, widget->font);
    TEXTMETRICW metrics{};
    const BOOL ok = GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(widget->hwnd, dc);
    return ok ? int(metrics.tmAscent + metrics.tmDescent) : 0;
}

// The font follows the screen's pixels per inch, and the layout follows the font's text height:
// scaling the layout leaves the font as the screen made it.
TFont ScreenFont(const TFont& designed, int pixelsPerInch) {
    TFont font = designed;
    font.Height = ScaleValue(font.Height, pixelsPerInch, kDesignPixelsPerInch);
    return font;
}
bool FontFollowsScreen() {
    return true;
}

void StartApplication() {}

// On Windows the program's name, version, maker and icon are resources of the executable, read
// by the system from there.
void SetProgramInfo(const std::string&, const std::string&, const std::string&,
                    const std::string&) {}

void RunEventLoop(const bool& terminated) {
    MSG msg;
    while (!terminated && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (win32::HandleShortCut(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void QuitEventLoop() {
    PostQuitMessage(0);
}

void ReleaseMouseCapture() {
    if (GetCapture())
        ReleaseCapture();
}

// Owned by the active window, which it disables until it closes; with none, every window of
// the program is disabled instead.
void ShowErrorBox(const std::string& caption, const std::string& text) {
    HWND owner = GetActiveWindow();
    TForm* mainForm = Application->MainForm();
    if (!owner && mainForm && mainForm->Showing())
        owner = detail::HandleOf(mainForm);
    MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(),
                MB_ICONSTOP | MB_OK | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

} // namespace backend

int ScreenPixelsPerInch() {
    const HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kDesignPixelsPerInch;
    ReleaseDC(nullptr, dc);
    return ppi > 0 ? ppi : kDesignPixelsPerInch;
}

TSize ScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int ScreenColorDepth() {
    const HDC dc = GetDC(nullptr);
    if (!dc)
        return 0;
    const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    return depth;
}

} // namespace glyphora
