#include "toolkit/extctrls.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <algorithm>

namespace glyphora {

namespace {

// The box itself: the system draws its sunken edge, 2 pixels wide (WS_EX_CLIENTEDGE), and the
// viewport fills what lies inside it.
class ScrollBoxFrame : public detail::NativeWidget {
public:
    explicit ScrollBoxFrame(TScrollBox* box) : box_(box) {
        CreateOwn(WS_EX_CLIENTEDGE, WS_CHILD | WS_CLIPCHILDREN);
    }
    void SetViewport(HWND viewport) { viewport_ = viewport; }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_SIZE:
            MoveWindow(viewport_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            box_->Realign();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_CONTEXTMENU:
            if (box_->ContextPopup(ScreenPoint(lParam)))
                return 0;
            return Default(msg, wParam, lParam);
        default:
            return NativeWidget::Message(msg, wParam, lParam);
        }
    }

    // Where a context menu asked for with the keyboard (at -1, -1) opens: the window's corner.
    TPoint ScreenPoint(LPARAM lParam) const {
        POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (p.x == -1 && p.y == -1) {
            p = {0, 0};
            ClientToScreen(hwnd, &p);
        }
        return {int(p.x), int(p.y)};
    }

private:
    TScrollBox* box_;
    HWND viewport_ = nullptr;
};

// The inner area, which presents the box's composed pixels in one go, so that a change of all
// the pictures never flickers. The images have no windows of their own: their mouse input
// comes here too.
class ScrollBoxViewport : public detail::NativeWidget {
public:
    ScrollBoxViewport(TScrollBox* box, HWND frame) : box_(box) {
        CreateOwn(0, WS_CHILD | WS_VISIBLE, frame);
    }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            Paint(BeginPaint(hwnd, &ps));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(HDC(wParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            ControlAt({short(LOWORD(lParam)), short(HIWORD(lParam))})->DblClick();
            return 0;
        case WM_CONTEXTMENU: {
            POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
            POINT local = p;
            if (p.x == -1 && p.y == -1) {
                local = {0, 0};
                p = local;
                ClientToScreen(hwnd, &p);
            } else {
                ScreenToClient(hwnd, &local);
            }
            const TPoint at{int(p.x), int(p.y)};
            TControl* target = ControlAt(local);
            if (target != box_ && target->ContextPopup(at))
                return 0;
            if (box_->ContextPopup(at))
                return 0;
            return Default(msg, wParam, lParam);
        }
        default:
            return NativeWidget::Message(msg, wParam, lParam);
        }
    }

private:
    TControl* ControlAt(POINT p) const { return box_->ControlAt({int(p.x), int(p.y)}); }

    // The area as the box composes it, presented whole; the paint's clipping keeps to what
    // needs it.
    void Paint(HDC dc) {
        const graphics::Image area = box_->ComposedArea();
        if (area.empty())
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = area.width;
        info.bmiHeader.biHeight = -area.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, DWORD(area.width), DWORD(area.height), 0, 0, 0,
                          UINT(area.height), area.pixels.data(), &info, DIB_RGB_COLORS);
    }

    TScrollBox* box_;
};

class ImageWidget : public detail::NativeWidget {
public:
    void Resized() override { static_cast<TImage*>(control)->Resized(); }
};

} // namespace

namespace backend {

NativeWidget* CreateScrollBoxFrame(TScrollBox* box) {
    auto* frame = new ScrollBoxFrame(box);
    frame->control = box;
    return frame;
}

NativeWidget* CreateScrollBoxClient(TScrollBox* box, NativeWidget* frame) {
    auto* viewport = new ScrollBoxViewport(box, frame->hwnd);
    viewport->control = box;
    static_cast<ScrollBoxFrame*>(frame)->SetViewport(viewport->hwnd);
    return viewport;
}

NativeWidget* CreateImage(TImage* image) {
    auto* widget = new ImageWidget;
    widget->control = image;
    return widget;
}

} // namespace backend

} // namespace glyphora
