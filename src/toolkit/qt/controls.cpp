#include "toolkit/controls.h"

#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/platform_p.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/widgets_p.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

namespace glyphora {

namespace {
constexpr const char* kControlProperty = "glyphoraControl";
}

namespace detail {
void BindWidget(QWidget* widget, TControl* control) {
    widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}
} // namespace detail

TControl* ControlOfWidget(const QWidget* widget) {
    if (!widget)
        return nullptr;
    return static_cast<TControl*>(widget->property(kControlProperty).value<void*>());
}

TControl::TControl(TComponent* AOwner, detail::NativeWidget* native)
    : TComponent(AOwner), native_(native) {
    detail::BindWidget(native->widget, this);
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
    delete native_->widget.data();
    delete native_;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_) {
        std::erase(parent_->controls_, this);
        parent_->Realign();
    }
    parent_ = parent;
    QWidget* widget = detail::WidgetOf(this);
    if (!widget)
        return;
    widget->setParent(parent_ ? detail::ClientWidgetOf(parent_) : nullptr);
    if (parent_) {
        parent_->controls_.push_back(this);
        widget->setVisible(visible_);
        parent_->Realign();
    }
}

int TControl::Left() const {
    return detail::WidgetOf(this)->x();
}
int TControl::Top() const {
    return detail::WidgetOf(this)->y();
}
int TControl::Width() const {
    return detail::WidgetOf(this)->width();
}
int TControl::Height() const {
    return detail::WidgetOf(this)->height();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (parent_)
        detail::WidgetOf(this)->setVisible(visible);
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    detail::WidgetOf(this)->setEnabled(enabled);
}

void TControl::Invalidate() {
    detail::WidgetOf(this)->update();
}

TWinControl::TWinControl(TComponent* AOwner, detail::NativeWidget* native)
    : TControl(AOwner, native) {
    native->widget->setFocusPolicy(Qt::NoFocus);
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    detail::WidgetOf(this)->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::SetFocus() {
    detail::WidgetOf(this)->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return detail::WidgetOf(this)->hasFocus();
}

TRect TWinControl::ClientRect() const {
    const QWidget* widget = detail::WidgetOf(this);
    const QWidget* client = detail::ClientWidgetOf(this);
    if (client == widget)
        return TRect::FromBounds(0, 0, widget->width(), widget->height());
    return FromQRect(QRect(client->mapTo(widget, QPoint(0, 0)), client->size()));
}

graphics::Image TWinControl::PaintedPixels() const {
    QWidget* client = detail::ClientWidgetOf(this);
    if (!client)
        return {};
    const QPixmap pixels = client->grab();
    if (pixels.isNull())
        return {};
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter(&image).drawPixmap(0, 0, pixels);
    image.setDevicePixelRatio(1);
    return ToImage(image);
}

namespace detail {

void PlaceControl(TControl* control, int left, int top, int width, int height) {
    WidgetOf(control)->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace detail

graphics::Image ToImage(const QImage& image) {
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
