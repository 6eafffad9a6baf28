// Controls: components that stand on the screen. Each control drives one window object of the
// platform's (its native widget); the widget calls back into the control, and every handler it
// reaches goes through the application frame (Application->Dispatch), so no exception ever
// unwinds the platform's event loop.
#pragma once

#include "graphics/image.h"
#include "toolkit/classes.h"
#include "toolkit/color.h"
#include "toolkit/types.h"

#include <string>
#include <vector>

namespace glyphora {

namespace detail {
// The platform's window object behind a control, defined by each implementation of the toolkit.
class NativeWidget;
} // namespace detail

class TWinControl;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A font as the window's description gives it: a negative Height is the character height in
// pixels without the internal leading, which is what Qt calls the pixel size.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;
};

// v * m / d rounded to the nearest whole number, halves away from zero: how a position or a
// size is scaled when the window font's text height differs from the designed one.
int ScaleValue(int v, int m, int d);

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // Position in the parent's client area (for a form: of its frame on the screen).
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect::FromBounds(Left(), Top(), Width(), Height()); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Has the control painted afresh soon.
    void Invalidate();

    TColor Color() const { return color_; }
    // An equal colour changes nothing; another one is kept and the control repainted.
    void SetColor(TColor color);

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    TNotifyEvent OnDblClick;

    // The platform's widget that shows the control.
    detail::NativeWidget* Native() const { return native_; }

    // Called by the control's widget. A right-click: opens PopupMenu at the screen position
    // and returns true, or returns false so that the parent's menu opens instead.
    bool ContextPopup(TPoint screenPos);
    void DblClick();

protected:
    // The control takes ownership of native, whose widget has no parent yet.
    TControl(TComponent* AOwner, detail::NativeWidget* native);
    virtual void ColorChanged();

private:
    friend class TWinControl;
    detail::NativeWidget* native_;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    TPopupMenu* popupMenu_ = nullptr;
};

// A control with a window of its own, which can hold other controls and take the focus.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(std::size_t(index)); }

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    // It and every parent below its form are visible and enabled; the form itself may still
    // be hidden.
    bool CanFocus() const;
    void SetFocus();
    bool Focused() const;

    // The widget that holds the child controls; their positions are measured from its
    // top-left corner.
    virtual detail::NativeWidget* ClientNative() const { return Native(); }
    // Where that client area lies in the control's own coordinates, and its size.
    TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }

    // The client area's pixels as the control and its children paint themselves now, opaque;
    // parts outside the control read as black. Empty when nothing can be read.
    graphics::Image PaintedPixels() const;

    // Lays out the aligned child controls over the client area, in the order top, bottom,
    // left, right, client.
    void Realign();

protected:
    TWinControl(TComponent* AOwner, detail::NativeWidget* native);

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    bool tabStop_ = false;
};

} // namespace glyphora
