// The Qt backend's top-level windows and application.
#include "toolkit/forms.h"

#include "toolkit/backend.h"
#include "toolkit/qt/ending_signals.h"
#include "toolkit/qt/native.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

// The icon lives in the toolkit's resources, which a static library must load itself; the
// loader is declared outside every namespace.
static void LoadIconResource() {
    Q_INIT_RESOURCE(glyphora_icon);
}

namespace glyphora {

namespace {

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : form_(form) {}

    // Nothing on this platform moves a window to its minimised and maximised positions: the
    // window keeps them as they were last applied.
    int placementFlags = 0;
    TPoint minPosition{-1, -1};
    TPoint maxPosition{-1, -1};

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), ToQColor(form_->Color()));
    }
    void resizeEvent(QResizeEvent*) override { form_->Realign(); }
    void closeEvent(QCloseEvent* event) override { event->setAccepted(form_->CloseRequested()); }

private:
    TForm* form_;
};

FormWidget* FormOf(const detail::NativeWidget* native) {
    return static_cast<FormWidget*>(native->widget.data());
}

QFont ToQFont(const TFont& font) {
    QFont f(QString::fromStdString(font.Name));
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    return f;
}

} // namespace

namespace backend {

NativeWidget* CreateForm(TForm* form) {
    auto* widget = new FormWidget(form);
    detail::BindWidget(widget, form);
    widget->setFocusPolicy(Qt::NoFocus);
    return new NativeWidget(widget);
}

void SetCaption(NativeWidget* form, const std::string& caption) {
    form->widget->setWindowTitle(QString::fromStdString(caption));
}

void MoveFrame(NativeWidget* form, int left, int top) {
    form->widget->move(left, top);
}

void SetFrameBounds(NativeWidget* form, const TRect& frame) {
    QWidget* w = form->widget;
    const int frameW = w->frameGeometry().width() - w->width();
    const int frameH = w->frameGeometry().height() - w->height();
    const bool fixed = w->minimumSize() == w->maximumSize();
    w->move(frame.Left, frame.Top);
    SetClientSize(form, frame.Width() - frameW, frame.Height() - frameH, fixed);
}

void SetClientSize(NativeWidget* form, int width, int height, bool fixed) {
    if (fixed)
        form->widget->setFixedSize(width, height);
    else
        form->widget->resize(width, height);
}

void SetFrameStyle(NativeWidget* form, TFormBorderStyle style, bool systemMenu, bool minimize,
                   bool maximize) {
    QWidget* w = form->widget;
    if (style == bsSingle || style == bsDialog) {
        w->setFixedSize(w->size());
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    Qt::WindowFlags flags = Qt::Window;
    if (style == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (maximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = w->isVisible();
    w->setWindowFlags(flags);
    if (wasVisible)
        w->show();
}

TSize BorderSize(TFormBorderStyle style) {
    // The window system draws the frame here, and its decoration is its own; what the border
    // style stands for is the thin line of one pixel that a framed window has at its edge.
    return style == bsNone ? TSize{0, 0} : TSize{1, 1};
}

TWindowPlacement WindowPlacement(const NativeWidget* form) {
    const FormWidget* w = FormOf(form);
    TWindowPlacement placement;
    placement.Flags = w->placementFlags;
    placement.ShowCmd = w->isMinimized()   ? swShowMinimized
                        : w->isMaximized() ? swShowMaximized
                                           : swShowNormal;
    placement.MinPosition = w->minPosition;
    placement.MaxPosition = w->maxPosition;
    placement.NormalPosition = FromQRect(w->frameGeometry());
    return placement;
}

void SetWindowPlacement(NativeWidget* form, const TWindowPlacement& placement, bool fixedSize) {
    FormWidget* w = FormOf(form);
    w->placementFlags = placement.Flags;
    w->minPosition = placement.MinPosition;
    w->maxPosition = placement.MaxPosition;
    const TRect& r = placement.NormalPosition;
    if (fixedSize)
        w->move(r.Left, r.Top);
    else
        SetFrameBounds(form, r);
    switch (placement.ShowCmd) {
    case swHide:
        w->hide();
        break;
    case swShowMinimized:
        w->showMinimized();
        break;
    case swShowMaximized:
        w->showMaximized();
        break;
    default:
        w->showNormal();
        break;
    }
}

bool HandleAllocated(const NativeWidget* form) {
    return form->widget->testAttribute(Qt::WA_WState_Created);
}

bool Showing(const NativeWidget* form) {
    return form->widget->isVisible();
}

bool Minimized(const NativeWidget* form) {
    return form->widget->isMinimized();
}

void ShowWindow(NativeWidget* form) {
    QWidget* w = form->widget;
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
    } else {
        w->show();
    }
}

void RequestClose(NativeWidget* form) {
    form->widget->close();
}

TControl* FocusedControl(const NativeWidget* form) {
    return ControlOfWidget(form->widget->focusWidget());
}

// Qt keeps the focus widget of a window itself and gives it back on activation.
void SetLastFocus(NativeWidget*, NativeWidget*) {}

void SetFont(NativeWidget* form, const TFont& font) {
    form->widget->setFont(ToQFont(font));
}

int FontTextHeight(const NativeWidget* form) {
    const QFontMetrics metrics(form->widget->font());
    return metrics.ascent() + metrics.descent();
}

// Qt sizes fonts for the screen itself, and a font scaled with the layout stays scaled.
TFont ScreenFont(const TFont& designed, int) {
    return designed;
}
bool FontFollowsScreen() {
    return false;
}

void StartApplication() {
    // The main form's closing ends the run, not the last window's: an error box closed while
    // no form is visible yet must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The window font of the description; DejaVu Sans draws it at the designed text height.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

void SetProgramInfo(const std::string& name, const std::string& desktopId,
                    const std::string& version, const std::string& company) {
    LoadIconResource();
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setApplicationVersion(QString::fromStdString(version));
    QApplication::setOrganizationName(QString::fromStdString(company));
    QApplication::setDesktopFileName(QString::fromStdString(desktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

// Only while the loop runs can a request to end be answered by a close; before, the user has
// changed nothing that a close would store.
void RunEventLoop(const bool& terminated) {
    if (terminated)
        return;
    const qt::EndingSignalWatch watch([] { Application->EndRequested(); });
    QApplication::exec();
}

// exit() ends the event loop at once. quit() would first ask every window to close, and a
// window that is itself in the middle of closing, as the main form is when its close ends the
// run, refuses: the request to close would be lost.
void QuitEventLoop() {
    QApplication::exit(0);
}

void ReleaseMouseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
    TForm* mainForm = Application->MainForm();
    QWidget* parent = QApplication::activeWindow();
    if (!parent && mainForm && mainForm->Showing())
        parent = detail::WidgetOf(mainForm);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace backend

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

TSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQSize(screen->size()) : TSize{};
}

int ScreenColorDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

} // namespace glyphora
