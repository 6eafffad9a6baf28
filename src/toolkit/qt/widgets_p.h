// The Qt side of the controls: widget classes that hand their events to the control they show.
// Private to the toolkit.
#pragma once

#include "toolkit/qt/native.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

namespace glyphora::detail {

// A widget of a control that takes the double-click (left button) and the right-click for the
// control. A right-click on a control without a menu of its own goes on to the parent widget.
template <class Base> class ControlWidget : public Base {
public:
    explicit ControlWidget(TControl* control) : control_(control) { BindWidget(this, control); }
    TControl* Control() const { return control_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            Base::mouseDoubleClickEvent(event);
            return;
        }
        event->accept();
        control_->DblClick();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (control_->ContextPopup(FromQPoint(event->globalPos())))
            event->accept();
        else
            event->ignore();
    }

private:
    TControl* control_;
};

} // namespace glyphora::detail
