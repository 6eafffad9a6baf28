#include "toolkit/extctrls.h"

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

// The inner area, which paints its colour and every image on it in one go, off the screen
// first, so that a change of all the pictures never flickers. The images have no windows of
// their own: their mouse input comes here too.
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
            const HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT all;
            GetClientRect(hwnd, &all);
            Paint(HDC(wParam), all);
            return 0;
        }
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
    // The visible image under a point of the area, the last one placed on top; else the box.
    TControl* ControlAt(POINT p) const {
        for (int i = box_->ControlCount() - 1; i >= 0; --i) {
            TControl* c = box_->Controls(i);
            if (c->Visible() && !c->Native()->hwnd && p.x >= c->Left() && p.y >= c->Top() &&
                p.x < c->Left() + c->Width() && p.y < c->Top() + c->Height())
                return c;
        }
        return box_;
    }

    void Paint(HDC dc, const RECT& area) {
        const int width = int(area.right - area.left);
        const int height = int(area.bottom - area.top);
        win32::MemoryCanvas canvas(width, height);
        if (!canvas.Valid())
            return;
        const graphics::Pixel background = ColorToPixel(box_->Color()) & 0xFFFFFFu;
        std::fill_n(canvas.Bits(), std::size_t(width) * std::size_t(height), background);
        for (int i = 0; i < box_->ControlCount(); ++i) {
            auto* image = dynamic_cast<TImage*>(box_->Controls(i));
            if (image && image->Visible())
                DrawImage(canvas, *image, int(area.left), int(area.top));
        }
        GdiFlush();
        BitBlt(dc, int(area.left), int(area.top), width, height, canvas.Dc(), 0, 0, SRCCOPY);
    }

    // The image's drawn pixels, clipped to the image's bounds; the transparent ones are left
    // out, so that what lies below shows through.
    static void DrawImage(win32::MemoryCanvas& canvas, const TImage& image, int areaLeft,
                          int areaTop) {
        const graphics::Image& drawn = image.DrawnImage();
        if (drawn.empty())
            return;
        const TPoint origin = image.DrawnOrigin();
        const int x0 = image.Left() + origin.X - areaLeft;
        const int y0 = image.Top() + origin.Y - areaTop;
        const int left = std::max({x0, image.Left() - areaLeft, 0});
        const int top = std::max({y0, image.Top() - areaTop, 0});
        const int right =
            std::min({x0 + drawn.width, image.Left() + image.Width() - areaLeft, canvas.Width()});
        const int bottom =
            std::min({y0 + drawn.height, image.Top() + image.Height() - areaTop, canvas.Height()});
        for (int y = top; y < bottom; ++y) {
            const graphics::Pixel* from = drawn.row(y - y0);
            std::uint32_t* to = canvas.Bits() + std::size_t(y) * std::size_t(canvas.Width());
            for (int x = left; x < right; ++x)
                if (const graphics::Pixel p = from[x - x0]; p != graphics::kTransparent)
                    to[x] = p & 0xFFFFFFu;
        }
    }

    TScrollBox* box_;
};

class ImageWidget : public detail::NativeWidget {
public:
    void Resized() override { static_cast<TImage*>(control)->Resized(); }
};

} // namespace

// ---- TScrollBox ----

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner, new ScrollBoxFrame(this)) {
    auto* frame = static_cast<ScrollBoxFrame*>(Native());
    auto* viewport = new ScrollBoxViewport(this, frame->hwnd);
    viewport->control = this;
    viewport_ = viewport;
    frame->SetViewport(viewport->hwnd);
    SetColor(clWindow);
}

// The viewport's window goes with the frame's, its parent.
TScrollBox::~TScrollBox() {
    delete viewport_;
}

void TScrollBox::ColorChanged() {
    InvalidateRect(detail::ClientHandleOf(this), nullptr, FALSE);
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner, new ImageWidget), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() = default;

} // namespace glyphora
