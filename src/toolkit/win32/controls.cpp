/*
 * Binds widgets to Win32 windows and carries out the shared operations on them: placing, showing,
 * enabling, focusing, reparenting and capturing pixels. A widget with an hwnd leaves these to the
 * system; one without is only a rectangle in its parent's client window, and its changes show by
 * invalidating that rectangle there. Messages enter at Procedure, which finds the widget through
 * the window's user data and runs its Message inside Application->Dispatch; what Message leaves
 * over ends in Default. Child windows that have no parent yet hang under a hidden parking window.
 */
#include "toolkit/controls.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <algorithm>
#include <cstdint>

namespace glyphora {

namespace {

constexpr const wchar_t* kWindowClass = L"GlyphoraWindow";

// Every window of the toolkit's own is of this one class: double-clicks are reported, and the
// background is painted by the window itself, never erased with a class brush first.
void RegisterWindowClass(WNDPROC procedure) {
    // The static runs the registration on the first call only; later calls, whatever procedure
    // they pass, change nothing.
    static const bool registered = [procedure] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        wc.hInstance = win32::Instance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hIcon = HICON(LoadImageW(win32::Instance(), L"MAINICON", IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm =
            HICON(LoadImageW(win32::Instance(), L"MAINICON", IMAGE_ICON,
                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.lpszClassName = kWindowClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

// Repaints the area of a windowless control. Its bounds are in the coordinates of the parent's
// client window, so they serve as the dirty rectangle unchanged. Without a control or a parent
// window nothing happens.
void InvalidateInParent(const TControl* control) {
    if (!control)
        return;
    const HWND parent = detail::ClientHandleOf(control->Parent());
    if (!parent)
        return;
    const TRect& b = control->Native()->bounds;
    const RECT r{b.Left, b.Top, b.Right, b.Bottom};
    InvalidateRect(parent, &r, FALSE);
}

} // namespace

namespace detail {

// A null hwnd means that the window is already gone, for instance destroyed along with its parent:
// Procedure cleared the field at WM_NCDESTROY. Otherwise the user data is cleared before
// DestroyWindow, so that no message sent during destruction finds this half-destroyed object.
NativeWidget::~NativeWidget() {
    if (!hwnd)
        return;
    // The window's last messages go to its class alone: this widget is going already.
    if (classProc_)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(classProc_));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void NativeWidget::CreateOwn(DWORD exStyle, DWORD style, HWND parent) {
    RegisterWindowClass(&Procedure);
    // The system refuses a WS_CHILD window without a parent, so such a window starts out parked
    // until SetParent moves it.
    if (!parent && (style & WS_CHILD))
        parent = win32::ParkingWindow();
    // The widget is bound to its window by the window's first message, WM_NCCREATE.
    CreateWindowExW(exStyle, kWindowClass, L"", style, 0, 0, 0, 0, parent, nullptr,
                    win32::Instance(), this);
    // Procedure sets hwnd while CreateWindowExW is still running and resets it at WM_NCDESTROY, so
    // the field itself tells whether a window exists.
    if (!hwnd)
        throw std::bad_alloc();
}

void NativeWidget::CreateSystem(const wchar_t* className, DWORD exStyle, DWORD style) {
    const HWND created =
        CreateWindowExW(exStyle, className, L"", style | WS_CHILD, 0, 0, 0, 0,
                        win32::ParkingWindow(), nullptr, win32::Instance(), nullptr);
    if (!created)
        throw std::bad_alloc();
    hwnd = created;
    // The user data goes in before the procedure is swapped: Procedure looks the widget up there
    // and would otherwise pass the control's messages to DefWindowProcW. The swap returns the
    // class's own procedure, which Default calls from then on.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(this));
    classProc_ = WNDPROC(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(&Procedure)));
}

// A control notifies its parent with WM_COMMAND, its handle in lParam and the notification code in
// the high word of wParam. The code is handed back to the widget that sent it; menu commands carry
// a zero lParam and go to Default.
LRESULT NativeWidget::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && lParam)
        if (NativeWidget* child = WidgetOfWindow(HWND(lParam))) {
            child->Command(HIWORD(wParam));
            return 0;
        }
    return Default(msg, wParam, lParam);
}

LRESULT NativeWidget::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    return classProc_ ? CallWindowProcW(classProc_, hwnd, msg, wParam, lParam)
                      : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Every message of the toolkit's windows goes through the application frame: no exception
// unwinds into the system's code.
LRESULT CALLBACK NativeWidget::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    NativeWidget* widget = WidgetOfWindow(hwnd);
    // Only windows from CreateOwn pass here, with the widget as creation parameter; system
    // controls get this procedure after their creation. Messages that come before WM_NCCREATE find
    // no widget and get the default treatment below.
    if (!widget && msg == WM_NCCREATE) {
        widget =
            static_cast<NativeWidget*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        widget->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(widget));
    }
    if (!widget)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Without the application object no handler can run, nor any error be reported.
    if (!Application || msg == WM_NCDESTROY) {
        // Default runs first because it still uses widget->hwnd. The links are cut afterwards, in
        // both directions, and the widget object itself lives on without a window.
        const LRESULT result = widget->Default(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            widget->hwnd = nullptr;
        }
        return result;
    }
    // The result starts at 0 and stays so when Message throws before returning a value.
    struct Call {
        NativeWidget* widget;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } call{widget, msg, wParam, lParam, 0};
    Application->Dispatch(
        [c = &call] { c->result = c->widget->Message(c->msg, c->wParam, c->lParam); });
    return call.result;
}

NativeWidget* WidgetOfWindow(HWND hwnd) {
    return hwnd ? reinterpret_cast<NativeWidget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

} // namespace detail

namespace win32 {

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Created on first use and never shown. It must not be WS_CHILD, or CreateOwn would call back here
// for a parent.
HWND ParkingWindow() {
    static detail::NativeWidget parking;
    if (!parking.hwnd)
        parking.CreateOwn(0, WS_POPUP);
    return parking.hwnd;
}

MemoryCanvas::MemoryCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down: its first row in memory is the top one, the
    // order in which Pixels copies it.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !bitmap_)
        return;
    previous_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
}

// A bitmap cannot be deleted while it is selected into a device context, so the previous one goes
// back first. Each handle is tested because construction may have stopped halfway.
MemoryCanvas::~MemoryCanvas() {
    if (previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

graphics::Image MemoryCanvas::Pixels() const {
    if (!Valid())
        return {};
    // GDI batches its drawing calls; the flush completes them before the bits are read directly.
    GdiFlush();
    graphics::Image image(width_, height_, graphics::kOpaque);
    const std::size_t count = image.pixels.size();
    // One index serves both buffers, as rows of 32-bit pixels have no padding. GDI does not
    // maintain the fourth byte, so the opaque bits are set here.
    for (std::size_t i = 0; i < count; ++i)
        image.pixels[i] = bits_[i] | graphics::kOpaque;
    return image;
}

} // namespace win32

namespace backend {

// A windowless control must have its area invalidated while its bounds can still be read, so
// before the delete. For a real window the system uncovers what lay beneath.
void Destroy(NativeWidget* native) {
    if (!native->hwnd && native->control && native->control->Parent())
        InvalidateInParent(native->control);
    delete native;
}

void SetParent(NativeWidget* native, NativeWidget* oldClient, NativeWidget* newClient) {
    if (const HWND hwnd = native->hwnd) {
        // With no new client the window is parked rather than destroyed, and so keeps its state.
        const HWND client = newClient ? newClient->hwnd : win32::ParkingWindow();
        ::SetParent(hwnd, client);
        // A child window takes the font of the form it is put in.
        if (newClient)
            if (const auto font = SendMessageW(GetAncestor(client, GA_ROOT), WM_GETFONT, 0, 0))
                SendMessageW(hwnd, WM_SETFONT, WPARAM(font), FALSE);
        return;
    }
    // A windowless widget has nothing to move: its rectangle is repainted in the old client, where
    // it vanishes, and in the new one, where it appears.
    const TRect& b = native->bounds;
    const RECT r{b.Left, b.Top, b.Right, b.Bottom};
    for (NativeWidget* client : {oldClient, newClient})
        if (client && client->hwnd)
            InvalidateRect(client->hwnd, &r, FALSE);
}

TRect Bounds(const NativeWidget* native) {
    if (!native->hwnd)
        return native->bounds;
    RECT r;
    GetWindowRect(native->hwnd, &r);
    // GetWindowRect answers in screen coordinates. A child's two corners are mapped into its
    // parent's client area, matching what SetBounds takes; a top-level window stays in screen
    // coordinates.
    if (GetWindowLongPtrW(native->hwnd, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(HWND_DESKTOP, GetParent(native->hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

void SetBounds(NativeWidget* native, int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (native->hwnd) {
        MoveWindow(native->hwnd, left, top, width, height, TRUE);
        return;
    }
    const TSize oldSize = native->bounds.Size();
    // Both the old and the new place need painting: moving a 10 by 10 control from 0, 0 to 20, 0
    // dirties the rectangles starting at x 0 and at x 20.
    InvalidateInParent(native->control);
    native->bounds = TRect::FromBounds(left, top, width, height);
    InvalidateInParent(native->control);
    // A mere move does not count as a resize. Real windows returned above and learn of a new size
    // through WM_SIZE.
    if (native->bounds.Size() != oldSize)
        native->Resized();
}

void SetVisible(NativeWidget* native, bool visible) {
    // SW_SHOWNA shows the window without activating it.
    if (native->hwnd)
        ::ShowWindow(native->hwnd, visible ? SW_SHOWNA : SW_HIDE);
    else
        InvalidateInParent(native->control);
}

void SetEnabled(NativeWidget* native, bool enabled) {
    if (native->hwnd)
        EnableWindow(native->hwnd, enabled);
}

void Invalidate(NativeWidget* native) {
    if (native->hwnd)
        InvalidateRect(native->hwnd, nullptr, FALSE);
    else
        InvalidateInParent(native->control);
}

// On a top-level window the bit of WS_TABSTOP is the maximise box: only children have it.
void SetTabStop(NativeWidget* native, bool tabStop) {
    const LONG_PTR style = GetWindowLongPtrW(native->hwnd, GWL_STYLE);
    if (!(style & WS_CHILD))
        return;
    SetWindowLongPtrW(native->hwnd, GWL_STYLE,
                      tabStop ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
}

void SetFocus(NativeWidget* native) {
    ::SetFocus(native->hwnd);
}

bool HasFocus(const NativeWidget* native) {
    // GetFocus returns null when no window of this thread has the focus; without the first test a
    // windowless widget would then seem focused.
    return native->hwnd && GetFocus() == native->hwnd;
}

// Gives the client area relative to the outer corner of the window: with the window at 100, 100
// and the client origin on screen at 108, 131, the result starts at 8, 31.
TRect ClientRect(const NativeWidget* native, const NativeWidget* client) {
    RECT window;
    GetWindowRect(native->hwnd, &window);
    RECT area;
    GetClientRect(client->hwnd, &area);
    POINT origin{0, 0};
    ClientToScreen(client->hwnd, &origin);
    return TRect::FromBounds(int(origin.x - window.left), int(origin.y - window.top),
                             int(area.right), int(area.bottom));
}

// The client window and its children paint into memory as they paint on the screen.
graphics::Image PaintedPixels(NativeWidget* client) {
    if (!client->hwnd)
        return {};
    RECT area;
    GetClientRect(client->hwnd, &area);
    win32::MemoryCanvas canvas(int(area.right), int(area.bottom));
    if (!canvas.Valid())
        return {};
    // Whatever the windows leave unpainted comes out black.
    PatBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), BLACKNESS);
    // SendMessageW returns only after the painting is done, so the canvas can be read right away.
    SendMessageW(client->hwnd, WM_PRINTCLIENT, WPARAM(canvas.Dc()),
                 PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return canvas.Pixels();
}

} // namespace backend

} // namespace glyphora
