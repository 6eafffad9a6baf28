#include "toolkit/extctrls.h"

#include "toolkit/backend.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/widgets_p.h"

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
        event->setAccepted(box_->ContextPopup(FromQPoint(event->globalPos())));
    }

private:
    TScrollBox* box_;
    QWidget* viewport_ = nullptr;
};

class ScrollBoxViewport : public ControlWidget<QWidget> {
public:
    explicit ScrollBoxViewport(TScrollBox* box) : ControlWidget(box), box_(box) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        const graphics::Image area = box_->ComposedArea();
        QPainter(this).drawImage(event->rect(), QImageView(area), event->rect());
    }

private:
    TScrollBox* box_;
};

// The image's pixels are painted by the box's area, which it leaves to show through.
class ImageWidget : public ControlWidget<QWidget> {
public:
    explicit ImageWidget(TImage* image) : ControlWidget(image), image_(image) {}

protected:
    void resizeEvent(QResizeEvent*) override { image_->Resized(); }

private:
    TImage* image_;
};

} // namespace

namespace backend {

NativeWidget* CreateScrollBoxFrame(TScrollBox* box) {
    auto* frame = new ScrollBoxFrame(box);
    detail::BindWidget(frame, box);
    return new NativeWidget(frame);
}

NativeWidget* CreateScrollBoxClient(TScrollBox* box, NativeWidget* frame) {
    auto* viewport = new ScrollBoxViewport(box);
    viewport->setParent(frame->widget);
    static_cast<ScrollBoxFrame*>(frame->widget.data())->SetViewport(viewport);
    return new NativeWidget(viewport);
}

NativeWidget* CreateImage(TImage* image) {
    return new NativeWidget(new ImageWidget(image));
}

} // namespace backend

} // namespace glyphora
