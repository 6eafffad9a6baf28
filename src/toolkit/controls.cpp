#include "toolkit/controls.h"

#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/widgets_p.h"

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

int ScaleValue(int v, int m, int d) {
    const std::int64_t p = std::int64_t(v) * m;
    const std::int64_t half = d / 2;
    return int(p >= 0 ? (p + half) / d : -((-p + half) / d));
}

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget) {
    detail::BindWidget(widget, this);
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
    delete widget_.data();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_) {
        std::erase(parent_->controls_, this);
        parent_->Realign();
    }
    parent_ = parent;
    if (!widget_)
        return;
    widget_->setParent(parent_ ? parent_->ClientWidget() : nullptr);
    if (parent_) {
        parent_->controls_.push_back(this);
        widget_->setVisible(visible_);
        parent_->Realign();
    }
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    if (parent_ && align_ != alNone)
        parent_->Realign();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->Realign();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (parent_)
        widget_->setVisible(visible);
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    widget_->setEnabled(enabled);
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TControl::ColorChanged() {
    widget_->update();
}

bool TControl::ContextPopup(const QPoint& globalPos) {
    if (!popupMenu_)
        return false;
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(globalPos.x(), globalPos.y());
    return true;
}

void TControl::DblClick() {
    Application->Dispatch(OnDblClick, this);
}

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {
    widget->setFocusPolicy(Qt::NoFocus);
}

TWinControl::~TWinControl() {
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    Widget()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c && c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus() {
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return Widget()->hasFocus();
}

QWidget* TWinControl::ClientWidget() const {
    return Widget();
}

int TWinControl::ClientWidth() const {
    return ClientWidget()->width();
}

int TWinControl::ClientHeight() const {
    return ClientWidget()->height();
}

void TWinControl::Realign() {
    int left = 0;
    int top = 0;
    int right = ClientWidth();
    int bottom = ClientHeight();
    auto place = [](TControl* c, int l, int t, int w, int h) {
        c->Widget()->setGeometry(l, t, std::max(w, 0), std::max(h, 0));
    };
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != pass || !c->Visible())
                continue;
            switch (pass) {
            case alTop:
                place(c, left, top, right - left, c->Height());
                top += c->Height();
                break;
            case alBottom:
                bottom -= c->Height();
                place(c, left, bottom, right - left, c->Height());
                break;
            case alLeft:
                place(c, left, top, c->Width(), bottom - top);
                left += c->Width();
                break;
            case alRight:
                right -= c->Width();
                place(c, right, top, c->Width(), bottom - top);
                break;
            case alClient:
                place(c, left, top, right - left, bottom - top);
                break;
            case alNone:
                break;
            }
        }
    }
}

} // namespace glyphora
