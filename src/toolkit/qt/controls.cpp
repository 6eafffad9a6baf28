// The Qt backend's primitives for every control's widget.
#include "toolkit/controls.h"

#include "toolkit/backend.h"
#include "toolkit/qt/native.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace glyphora {

namespace {
// Each bound widget carries a pointer to its control in a dynamic property under this name, so
// event code that holds only a widget can find the control again. The backend calls below work
// through the handle and leave layout decisions to their callers.
constexpr const char* kControlProperty = "glyphoraControl";
}

namespace detail {
void BindWidget(QWidget* widget, TControl* control) {
    // Stored from exactly TControl*, because ControlOfWidget casts the void* straight back to that
    // type.
    widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}
} // namespace detail

TControl* ControlOfWidget(const QWidget* widget) {
    if (!widget)
        return nullptr;
    // A widget that was never bound has no such property, and the invalid variant yields null.
    return static_cast<TControl*>(widget->property(kControlProperty).value<void*>());
}

namespace backend {

void Destroy(NativeWidget* native) {
    delete native->widget.data();
    delete native;
}

void SetParent(NativeWidget* native, NativeWidget*, NativeWidget* newClient) {
    // Qt hides a widget whose parent changes, so it must be shown again afterwards; a null
    // newClient leaves it without a parent.
    if (native->widget)
        native->widget->setParent(newClient ? newClient->widget.data() : nullptr);
}

TRect Bounds(const NativeWidget* native) {
    const QWidget* w = native->widget;
    return w->isWindow() ? FromQRect(w->frameGeometry()) : FromQRect(w->geometry());
}

void SetBounds(NativeWidget* native, int left, int top, int width, int height) {
    native->widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

void SetVisible(NativeWidget* native, bool visible) {
    native->widget->setVisible(visible);
}

void SetEnabled(NativeWidget* native, bool enabled) {
    native->widget->setEnabled(enabled);
}

void Invalidate(NativeWidget* native) {
    native->widget->update();
}

void SetTabStop(NativeWidget* native, bool tabStop) {
    // NoFocus turns away mouse clicks as well as Tab.
    native->widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void SetFocus(NativeWidget* native) {
    native->widget->setFocus(Qt::OtherFocusReason);
}

bool HasFocus(const NativeWidget* native) {
    return native->widget->hasFocus();
}

TRect ClientRect(const NativeWidget* native, const NativeWidget* client) {
    const QWidget* widget = native->widget;
    const QWidget* inner = client->widget;
    if (inner == widget)
        return TRect::FromBounds(0, 0, widget->width(), widget->height());
    // A client inset by 2 on each side of a 100 by 80 widget gives origin (2, 2) and size 96 by
    // 76.
    return FromQRect(QRect(inner->mapTo(widget, QPoint(0, 0)), inner->size()));
}

graphics::Image PaintedPixels(NativeWidget* client) {
    if (!client->widget)
        return {};
    const QPixmap pixels = client->widget->grab();
    if (pixels.isNull())
        return {};
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // At ratio 2 a 100 by 50 widget grabs 200 by 100 pixels; with equal ratios the pixmap covers
    // the whole image, not a quarter.
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter(&image).drawPixmap(0, 0, pixels);
    image.setDevicePixelRatio(1);
    return ToImage(image);
}

} // namespace backend

graphics::Image ToImage(const QImage& image) {
    // Guarantees 32 bits per pixel, which the QRgb cast below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    graphics::Image out(rgb.width(), rgb.height(), graphics::kOpaque);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        graphics::Pixel* to = out.row(y);
        for (int x = 0; x < rgb.width(); ++x)
            to[x] = from[x] | graphics::kOpaque;
    }
    return out;
}

} // namespace glyphora
