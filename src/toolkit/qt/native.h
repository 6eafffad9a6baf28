// The Qt implementation's side of the toolkit: the widget behind each control, and the
// conversions between the toolkit's types and Qt's. Private to the Qt implementation, its
// entry point and the tests of Qt's own mechanics.
#pragma once

#include "graphics/image.h"
#include "toolkit/color.h"
#include "toolkit/controls.h"
#include "toolkit/types.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace glyphora {

namespace detail {

class NativeWidget {
public:
    explicit NativeWidget(QWidget* w) : widget(w) {}
    // Deleted with the control; null once Qt has deleted it with a parent widget.
    QPointer<QWidget> widget;
};

// The widget that shows a control, and the one that holds a control's children.
inline QWidget* WidgetOf(const TControl* control) {
    return control && control->Native() ? control->Native()->widget.data() : nullptr;
}
inline QWidget* ClientWidgetOf(const TWinControl* control) {
    return control && control->ClientNative() ? control->ClientNative()->widget.data() : nullptr;
}

// Records which control a widget shows, for ControlOfWidget.
void BindWidget(QWidget* widget, TControl* control);

} // namespace detail

// The control that a widget shows, or nullptr for a widget no control stands behind.
TControl* ControlOfWidget(const QWidget* widget);

// The colour c draws with now; only its red, green and blue bytes count.
QColor ToQColor(TColor c);
// An RGB colour value for a Qt colour.
TColor FromQColor(const QColor& c);

inline QPoint ToQPoint(TPoint p) {
    return {p.X, p.Y};
}
inline TPoint FromQPoint(QPoint p) {
    return {p.x(), p.y()};
}
inline TRect FromQRect(const QRect& r) {
    return TRect::FromBounds(r.x(), r.y(), r.width(), r.height());
}
inline QSize ToQSize(TSize s) {
    return {s.Width, s.Height};
}
inline TSize FromQSize(QSize s) {
    return {s.width(), s.height()};
}

// A view of an image's pixels as a QImage, without a copy: valid while the image lives and is
// not changed. Transparent pixels are 0, which premultiplied ARGB reads as transparent black.
inline QImage QImageView(const graphics::Image& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  QImage::Format_ARGB32_Premultiplied);
}
// An image's copy of a Qt image's pixels, made opaque.
graphics::Image ToImage(const QImage& image);

} // namespace glyphora
