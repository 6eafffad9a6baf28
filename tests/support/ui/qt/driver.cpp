// The test driver under Qt: input goes in through QTest as key and mouse events of the window
// system, pixels come back from QWidget::grab.
#include "support/window_driver.h"

#include "toolkit/qt/native.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWindow>

namespace glyphora::test::ui {
namespace {

Qt::KeyboardModifiers Modifiers(const TShiftState& shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.contains(ssShift))
        modifiers |= Qt::ShiftModifier;
    if (shift.contains(ssCtrl))
        modifiers |= Qt::ControlModifier;
    if (shift.contains(ssAlt))
        modifiers |= Qt::AltModifier;
    return modifiers;
}

Qt::Key QtKey(Key key) {
    switch (key) {
    case Key::Backspace:
        return Qt::Key_Backspace;
    case Key::Delete:
        return Qt::Key_Delete;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::F10:
        return Qt::Key_F10;
    case Key::Menu:
        return Qt::Key_Menu;
    }
    return Qt::Key_unknown;
}

QWindow* WindowOf(TForm* form) {
    return detail::WidgetOf(form)->windowHandle();
}

// Keys go to the window, which hands them to its focus widget through the shortcuts and the
// context-menu key as the system's keys go; a control without the focus gets them directly.
template <class Send> void ToControl(TWinControl* control, Send send) {
    QWidget* widget = detail::WidgetOf(control);
    QWindow* window = widget->window()->windowHandle();
    if (window && widget->window()->focusWidget() == widget)
        send(window);
    else
        send(widget);
}

} // namespace

// A key press of the window system carries the character it types as its text, one code point
// however many UTF-16 units that is.
void Type(TWinControl* control, std::string_view utf8) {
    QWidget* widget = detail::WidgetOf(control);
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            QTest::keyClick(widget, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
    }
}

void Press(TWinControl* control, Key key, const TShiftState& shift) {
    ToControl(control, [&](auto* to) { QTest::keyClick(to, QtKey(key), Modifiers(shift)); });
}

void Press(TWinControl* control, const TShortCut& shortCut) {
    ToControl(control, [&](auto* to) {
        QTest::keyClick(to, Qt::Key(shortCut.Key), Modifiers(shortCut.Shift));
    });
}

void Paste(TWinControl* control) {
    ToControl(control, [](auto* to) { QTest::keySequence(to, QKeySequence::Paste); });
}

void SetClipboardText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

std::string ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

bool ClipboardHasPicture() {
    return !QGuiApplication::clipboard()->image().isNull();
}

void DoubleClick(TForm* form, TPoint point) {
    QTest::mouseDClick(WindowOf(form), Qt::LeftButton, {}, ToQPoint(point));
}

void Close(TForm* form) {
    detail::WidgetOf(form)->close();
}

void Move(TForm* form, TPoint topLeft) {
    detail::WidgetOf(form)->move(ToQPoint(topLeft));
}

void Minimize(TForm* form) {
    detail::WidgetOf(form)->showMinimized();
}

bool Activate(TForm* form) {
    QWidget* widget = detail::WidgetOf(form);
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

TControl* FocusedControl() {
    return ControlOfWidget(QApplication::focusWidget());
}

// The grab is drawn onto black, so that whatever the widgets leave unpainted reads as black on
// both window systems.
graphics::Image Grab(const TWinControl* control) {
    const QPixmap pixels = detail::ClientWidgetOf(control)->grab();
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter(&image).drawPixmap(0, 0, pixels);
    image.setDevicePixelRatio(1);
    return ToImage(image);
}

} // namespace glyphora::test::ui
