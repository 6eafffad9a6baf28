#include "toolkit/forms.h"

#include "toolkit/platform_p.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/widgets_p.h"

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

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), ToQColor(form_->Color()));
    }
    void resizeEvent(QResizeEvent*) override { form_->Realign(); }
    void closeEvent(QCloseEvent* event) override {
        if (!form_->CloseQuery()) {
            event->ignore();
            return;
        }
        event->accept();
        Application->FormClosed(form_);
    }

private:
    TForm* form_;
};

QFont ToQFont(const TFont& font) {
    QFont f(QString::fromStdString(font.Name));
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    return f;
}

} // namespace

// ---- TForm ----

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner, new detail::NativeWidget(new FormWidget(this))) {
    detail::WidgetOf(this)->setFont(ToQFont(font_));
    ApplyWindowFlags();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    detail::WidgetOf(this)->setWindowTitle(QString::fromStdString(caption));
}

int TForm::Left() const {
    return detail::WidgetOf(this)->x();
}
int TForm::Top() const {
    return detail::WidgetOf(this)->y();
}
int TForm::Width() const {
    return detail::WidgetOf(this)->frameGeometry().width();
}
int TForm::Height() const {
    return detail::WidgetOf(this)->frameGeometry().height();
}

TRect TForm::FrameRect() const {
    return FromQRect(detail::WidgetOf(this)->frameGeometry());
}

TWindowPlacement TForm::WindowPlacement() const {
    const QWidget* w = detail::WidgetOf(this);
    TWindowPlacement placement;
    placement.Flags = placementFlags_;
    placement.ShowCmd = w->isMinimized()   ? swShowMinimized
                        : w->isMaximized() ? swShowMaximized
                                           : swShowNormal;
    placement.MinPosition = minPosition_;
    placement.MaxPosition = maxPosition_;
    placement.NormalPosition = FrameRect();
    return placement;
}

void TForm::SetWindowPlacement(const TWindowPlacement& placement) {
    placementFlags_ = placement.Flags;
    minPosition_ = placement.MinPosition;
    maxPosition_ = placement.MaxPosition;
    const TRect& r = placement.NormalPosition;
    if (borderStyle_ == bsSizeable)
        SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    else
        detail::WidgetOf(this)->move(r.Left, r.Top);
    QWidget* w = detail::WidgetOf(this);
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

TSize TForm::BorderSize() const {
    // The window system draws the frame here, and its decoration is its own; what the border
    // style stands for is the thin line of one pixel that a framed window has at its edge.
    return borderStyle_ == bsNone ? TSize{0, 0} : TSize{1, 1};
}

bool TForm::HandleAllocated() const {
    return detail::WidgetOf(this)->testAttribute(Qt::WA_WState_Created);
}

void TForm::SetLeft(int left) {
    detail::WidgetOf(this)->move(left, Top());
}

void TForm::SetTop(int top) {
    detail::WidgetOf(this)->move(Left(), top);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    QWidget* w = detail::WidgetOf(this);
    const int frameW = w->frameGeometry().width() - w->width();
    const int frameH = w->frameGeometry().height() - w->height();
    w->move(left, top);
    SetClientWidth(width - frameW);
    SetClientHeight(height - frameH);
}

void TForm::SetClientWidth(int width) {
    QWidget* w = detail::WidgetOf(this);
    if (borderStyle_ == bsSingle || borderStyle_ == bsDialog)
        w->setFixedWidth(width);
    else
        w->resize(width, w->height());
    Realign();
}

void TForm::SetClientHeight(int height) {
    QWidget* w = detail::WidgetOf(this);
    if (borderStyle_ == bsSingle || borderStyle_ == bsDialog)
        w->setFixedHeight(height);
    else
        w->resize(w->width(), height);
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    QWidget* w = detail::WidgetOf(this);
    if (style == bsSingle || style == bsDialog) {
        w->setFixedSize(w->size());
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_.contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderIcons_.contains(biMinimize) && borderStyle_ != bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_.contains(biMaximize) && borderStyle_ == bsSizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    QWidget* w = detail::WidgetOf(this);
    const bool wasVisible = w->isVisible();
    w->setWindowFlags(flags);
    if (wasVisible)
        w->show();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    detail::WidgetOf(this)->setFont(ToQFont(font_));
}

int TForm::FontTextHeight() const {
    const QFontMetrics metrics(detail::WidgetOf(this)->font());
    return metrics.ascent() + metrics.descent();
}

TWinControl* TForm::ActiveControl() const {
    if (QWidget* focus = detail::WidgetOf(this)->focusWidget())
        if (auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(focus)))
            return control;
    return activeControl_;
}

void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    if (control && Showing() && control->CanFocus())
        control->SetFocus();
}

bool TForm::Showing() const {
    return detail::WidgetOf(this)->isVisible();
}

bool TForm::Minimized() const {
    return detail::WidgetOf(this)->isMinimized();
}

void TForm::Show() {
    QWidget* w = detail::WidgetOf(this);
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    Application->Dispatch(OnShow, this);
    w->show();
    if (activeControl_ && activeControl_->CanFocus())
        activeControl_->SetFocus();
}

void TForm::Close() {
    detail::WidgetOf(this)->close();
}

void TForm::AfterConstruction() {
    const int actual = FontTextHeight();
    if (actual > 0 && designTextHeight_ > 0 && actual != designTextHeight_)
        ScaleBy(actual, designTextHeight_);
    for (int i = 0; i < ComponentCount(); ++i)
        Components(i)->Loaded();
    Application->Dispatch(OnCreate, this);
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    // The main form's closing ends the run, not the last window's: an error box closed while
    // no form is visible yet must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The window font of the description; DejaVu Sans draws it at the designed text height.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

TApplication::~TApplication() {
    DestroyComponents();
    Application = nullptr;
}

void TApplication::Run() {
    if (terminated_)
        return;
    if (mainForm_ && !mainForm_->Showing())
        mainForm_->Show();
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // exit() ends the event loop at once. quit() would first ask every window to close, and a
    // window that is itself in the middle of closing, as the main form is when its close ends
    // the run, refuses: the request to close would be lost.
    QApplication::exit(0);
}

namespace detail {

void ReleaseMouseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void ShowSystemErrorBox(const std::string& caption, const std::string& text) {
    TForm* mainForm = Application->MainForm();
    QWidget* parent = QApplication::activeWindow();
    if (!parent && mainForm && mainForm->Showing())
        parent = WidgetOf(mainForm);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace detail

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

void TApplication::SetProgramInfo(const std::string& name, const std::string& desktopId,
                                  const std::string& version, const std::string& company) {
    LoadIconResource();
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setApplicationVersion(QString::fromStdString(version));
    QApplication::setOrganizationName(QString::fromStdString(company));
    QApplication::setDesktopFileName(QString::fromStdString(desktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

} // namespace glyphora
