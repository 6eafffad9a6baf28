#include "toolkit/forms.h"

#include "core/utf16.h"
#include "toolkit/platform_p.h"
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
            if (form_->CloseQuery()) {
                ShowWindow(hwnd, SW_HIDE);
                Application->FormClosed(form_);
            }
            return 0;
        case WM_GETFONT:
            return LRESULT(font);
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

FormWidget* FormWidgetOf(const TForm* form) {
    return static_cast<FormWidget*>(form->Native());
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

void SetClientSize(HWND hwnd, int width, int height) {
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

// ---- TForm ----

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWidget(this)) {
    SetFont(font_);
    ApplyWindowFlags();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    SetWindowTextW(detail::HandleOf(this), toWide(caption).c_str());
}

int TForm::Left() const {
    return FrameRect().Left;
}
int TForm::Top() const {
    return FrameRect().Top;
}
int TForm::Width() const {
    return FrameRect().Width();
}
int TForm::Height() const {
    return FrameRect().Height();
}

TRect TForm::FrameRect() const {
    RECT r;
    GetWindowRect(detail::HandleOf(this), &r);
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

// The system's record, taken as it is, minimised and maximised positions included; only the show
// command is told from the window's state, so that a hidden window reads as shown normally.
TWindowPlacement TForm::WindowPlacement() const {
    const HWND hwnd = detail::HandleOf(this);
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

void TForm::SetWindowPlacement(const TWindowPlacement& placement) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.flags = UINT(placement.Flags);
    wp.showCmd = UINT(placement.ShowCmd);
    wp.ptMinPosition = {placement.MinPosition.X, placement.MinPosition.Y};
    wp.ptMaxPosition = {placement.MaxPosition.X, placement.MaxPosition.Y};
    const TRect& r = placement.NormalPosition;
    wp.rcNormalPosition = {r.Left, r.Top, r.Right, r.Bottom};
    if (borderStyle_ != bsSizeable) {
        wp.rcNormalPosition.right = r.Left + Width();
        wp.rcNormalPosition.bottom = r.Top + Height();
    }
    ::SetWindowPlacement(detail::HandleOf(this), &wp);
}

TSize TForm::BorderSize() const {
    switch (borderStyle_) {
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

bool TForm::HandleAllocated() const {
    return FormWidgetOf(this)->shown;
}

void TForm::SetLeft(int left) {
    SetWindowPos(detail::HandleOf(this), nullptr, left, Top(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetTop(int top) {
    SetWindowPos(detail::HandleOf(this), nullptr, Left(), top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(detail::HandleOf(this), nullptr, left, top, std::max(width, 0),
                 std::max(height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

void TForm::SetClientWidth(int width) {
    const HWND hwnd = detail::HandleOf(this);
    SetClientSize(hwnd, width, int(ClientArea(hwnd).bottom));
    Realign();
}

void TForm::SetClientHeight(int height) {
    const HWND hwnd = detail::HandleOf(this);
    SetClientSize(hwnd, int(ClientArea(hwnd).right), height);
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

// The client area keeps its size when the frame changes.
void TForm::ApplyWindowFlags() {
    const HWND hwnd = detail::HandleOf(this);
    DWORD style = (StyleOf(hwnd) & (WS_VISIBLE | WS_MINIMIZE | WS_DISABLED)) | WS_CLIPCHILDREN;
    DWORD exStyle = ExStyleOf(hwnd) & ~DWORD(WS_EX_DLGMODALFRAME);
    if (borderStyle_ == bsNone) {
        style |= WS_POPUP;
    } else {
        style |= WS_OVERLAPPED | WS_CAPTION;
        if (borderStyle_ == bsSizeable)
            style |= WS_THICKFRAME;
        if (borderStyle_ == bsDialog)
            exStyle |= WS_EX_DLGMODALFRAME;
        if (borderIcons_.contains(biSystemMenu))
            style |= WS_SYSMENU;
        if (borderIcons_.contains(biMinimize) && borderStyle_ != bsDialog)
            style |= WS_MINIMIZEBOX;
        if (borderIcons_.contains(biMaximize) && borderStyle_ == bsSizeable)
            style |= WS_MAXIMIZEBOX;
    }
    const RECT client = ClientArea(hwnd);
    SetWindowLongPtrW(hwnd, GWL_STYLE, LONG_PTR(style));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(exStyle));
    const SIZE frame = FrameSizeFor(hwnd, int(client.right), int(client.bottom));
    SetWindowPos(hwnd, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    FormWidget* widget = FormWidgetOf(this);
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

int TForm::FontTextHeight() const {
    const FormWidget* widget = FormWidgetOf(this);
    const HDC dc = GetDC(widget->hwnd);
    const HGDIOBJ previous = SelectObject(dc, widget->font);
    TEXTMETRICW metrics{};
    const BOOL ok = GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(widget->hwnd, dc);
    return ok ? int(metrics.tmAscent + metrics.tmDescent) : 0;
}

TWinControl* TForm::ActiveControl() const {
    const FormWidget* widget = FormWidgetOf(this);
    HWND focus = GetFocus();
    if (!focus || !IsChild(widget->hwnd, focus))
        focus = widget->lastFocus;
    if (const detail::NativeWidget* native = detail::WidgetOfWindow(focus))
        if (auto* control = dynamic_cast<TWinControl*>(native->control))
            if (IsChild(widget->hwnd, focus))
                return control;
    return activeControl_;
}

void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    FormWidgetOf(this)->lastFocus = detail::HandleOf(control);
    if (control && Showing() && control->CanFocus())
        control->SetFocus();
}

bool TForm::Showing() const {
    return IsWindowVisible(detail::HandleOf(this));
}

bool TForm::Minimized() const {
    return IsIconic(detail::HandleOf(this));
}

// The first show takes the show command the program was started with (maximised, minimised),
// as the system hands it to the first window shown.
void TForm::Show() {
    FormWidget* widget = FormWidgetOf(this);
    if (IsWindowVisible(widget->hwnd)) {
        if (IsIconic(widget->hwnd))
            ShowWindow(widget->hwnd, SW_RESTORE);
        SetForegroundWindow(widget->hwnd);
        return;
    }
    Application->Dispatch(OnShow, this);
    ShowWindow(widget->hwnd, widget->shown ? SW_SHOW : SW_SHOWDEFAULT);
    widget->shown = true;
    UpdateWindow(widget->hwnd);
    if (activeControl_ && activeControl_->CanFocus())
        activeControl_->SetFocus();
}

void TForm::Close() {
    SendMessageW(detail::HandleOf(this), WM_CLOSE, 0, 0);
}

// The font follows the screen's pixels per inch, and the layout follows the font's text height:
// scaling the layout leaves the font as the screen made it.
void TForm::AfterConstruction() {
    const int pixelsPerInch = ScreenPixelsPerInch();
    if (pixelsPerInch != kDesignPixelsPerInch) {
        TFont font = font_;
        font.Height = ScaleValue(font.Height, pixelsPerInch, kDesignPixelsPerInch);
        SetFont(font);
    }
    const int actual = FontTextHeight();
    if (actual > 0 && designTextHeight_ > 0 && actual != designTextHeight_) {
        const TFont font = font_;
        ScaleBy(actual, designTextHeight_);
        SetFont(font);
    }
    for (int i = 0; i < ComponentCount(); ++i)
        Components(i)->Loaded();
    Application->Dispatch(OnCreate, this);
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    DestroyComponents();
    Application = nullptr;
}

// On Windows the program's name, version, maker and icon are resources of the executable, read
// by the system from there.
void TApplication::SetProgramInfo(const std::string&, const std::string&, const std::string&,
                                  const std::string&) {}

void TApplication::Run() {
    if (terminated_)
        return;
    if (mainForm_ && !mainForm_->Showing())
        mainForm_->Show();
    MSG msg;
    while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (win32::HandleShortCut(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

namespace detail {

void ReleaseMouseCapture() {
    if (GetCapture())
        ReleaseCapture();
}

// Owned by the active window, which it disables until it closes; with none, every window of
// the program is disabled instead.
void ShowSystemErrorBox(const std::string& caption, const std::string& text) {
    HWND owner = GetActiveWindow();
    TForm* mainForm = Application->MainForm();
    if (!owner && mainForm && mainForm->Showing())
        owner = HandleOf(mainForm);
    MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(),
                MB_ICONSTOP | MB_OK | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

} // namespace detail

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
