#include "toolkit/extctrls.h"

#include "toolkit/widgets_p.h"

#include <QPaintEvent>
#include <QPainter>

namespace glyphora {

namespace {

using detail::ControlWidget;

// The box itself: its 2-pixel sunken edge, drawn by our own code in the system's bevel colours.
class ScrollBoxFrame : public QWidget {
public:
    explicit ScrollBoxFrame(TScrollBox* box) : box_(box) {}
    void SetViewport(QWidget* viewport) { viewport_ = viewport; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width();
        const int h = height();
        // Outer line: shadow along the top and left, highlight along the bottom and right.
        p.fillRect(0, 0, w - 1, 1, ToQColor(clBtnShadow));
        p.fillRect(0, 0, 1, h - 1, ToQColor(clBtnShadow));
        p.fillRect(0, h - 1, w, 1, ToQColor(clBtnHighlight));
        p.fillRect(w - 1, 0, 1, h, ToQColor(clBtnHighlight));
        // Inner line: dark shadow above and left, light below and right.
        p.fillRect(1, 1, w - 3, 1, ToQColor(cl3DDkShadow));
        p.fillRect(1, 1, 1, h - 3, ToQColor(cl3DDkShadow));
        p.fillRect(1, h - 2, w - 2, 1, ToQColor(cl3DLight));
        p.fillRect(w - 2, 1, 1, h - 2, ToQColor(cl3DLight));
    }
    void resizeEvent(QResizeEvent*) override {
        const int b = TScrollBox::kBorderWidth;
        viewport_->setGeometry(b, b, std::max(width() - 2 * b, 0), std::max(height() - 2 * b, 0));
        box_->Realign();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        event->setAccepted(box_->ContextPopup(event->globalPos()));
    }

private:
    TScrollBox* box_;
    QWidget* viewport_ = nullptr;
};

class ScrollBoxViewport : public ControlWidget<QWidget> {
public:
    using ControlWidget::ControlWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), ToQColor(Control()->Color()));
    }
};

class ImageWidget : public ControlWidget<QWidget> {
public:
    explicit ImageWidget(TImage* image) : ControlWidget(image), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const QImage& drawn = image_->DrawnImage();
        if (!drawn.isNull())
            QPainter(this).drawImage(image_->DrawnOrigin(), drawn);
    }
    void resizeEvent(QResizeEvent*) override { image_->Resized(); }

private:
    TImage* image_;
};

} // namespace

// ---- TScrollBox ----

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner, new ScrollBoxFrame(this)) {
    auto* frame = static_cast<ScrollBoxFrame*>(Widget());
    viewport_ = new ScrollBoxViewport(this);
    viewport_->setParent(frame);
    detail::BindWidget(viewport_, this);
    frame->SetViewport(viewport_);
    SetColor(clWindow);
}

void TScrollBox::ColorChanged() {
    viewport_->update();
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner, new ImageWidget(this)), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    UpdateLoadSize();
    RebuildDrawn();
}

void TImage::SetCenter(bool center) {
    if (center == center_)
        return;
    center_ = center;
    Widget()->update();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    RebuildDrawn();
}

QPoint TImage::DrawnOrigin() const {
    if (stretch_ || !center_ || drawn_.isNull())
        return {0, 0};
    return {(Width() - drawn_.width()) / 2, (Height() - drawn_.height()) / 2};
}

void TImage::Resized() {
    UpdateLoadSize();
    if (stretch_)
        RebuildDrawn();
}

void TImage::PictureChanged() {
    RebuildDrawn();
}

void TImage::UpdateLoadSize() {
    picture_->SetLoadSize(stretch_ ? Widget()->size() : QSize());
}

void TImage::RebuildDrawn() {
    const TBitmap* bitmap = picture_->Bitmap();
    if (!bitmap || bitmap->Empty()) {
        drawn_ = QImage();
    } else {
        QImage source =
            stretch_ ? StretchImage(bitmap->Image(), Widget()->size()) : bitmap->Image();
        if (transparent_ && !source.isNull()) {
            const QRgb key = ToQColor(bitmap->TransparentColor()).rgb() & 0xFFFFFFu;
            QImage drawn(source.size(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < source.height(); ++y) {
                const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                auto* to = reinterpret_cast<QRgb*>(drawn.scanLine(y));
                for (int x = 0; x < source.width(); ++x)
                    to[x] = (from[x] & 0xFFFFFFu) == key ? 0u : (from[x] | 0xFF000000u);
            }
            drawn_ = std::move(drawn);
        } else {
            drawn_ = std::move(source);
        }
    }
    Widget()->update();
}

} // namespace glyphora
