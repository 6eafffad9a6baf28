// The context menu: a popup of items, each with a caption ("&" marks the access key, "-" makes
// a separator line), a shortcut key and a click handler run through the application frame.
#pragma once

#include "toolkit/classes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace glyphora {

enum TShiftFlag { ssShift, ssAlt, ssCtrl };
using TShiftState = std::set<TShiftFlag>;

// A key with the modifiers held down with it. Key is an upper-case letter or a digit; 0 is no
// key, the empty shortcut.
struct TShortCut {
    char Key = 0;
    TShiftState Shift;

    bool empty() const { return Key == 0; }
    bool operator==(const TShortCut&) const = default;
};

// The shortcut as menus show it: "Ctrl+Shift+C"; empty for the empty shortcut.
std::string ShortCutToText(const TShortCut& shortCut);

namespace detail {
class NativeShortCut;
}

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool IsLine() const { return caption_ == "-"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // A check mark beside the caption; a radio item shows it as a dot, one of a group.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radioItem) { radioItem_ = radioItem; }

    // The items of the submenu that this item opens; an item with none is clicked itself. The
    // item refers to them; Clear frees them, as their owner would otherwise.
    void Add(TMenuItem* item) { items_.push_back(item); }
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(std::size_t(index)); }
    int IndexOf(const TMenuItem* item) const;
    void Clear();

    // Shown beside the caption, and pressed anywhere in the window of the form that owns the
    // item (the focus in any of its controls), it clicks the item while the item is enabled.
    // An item that no form owns shows its shortcut only.
    const TShortCut& ShortCut() const { return shortCut_; }
    void SetShortCut(const TShortCut& shortCut);

    TNotifyEvent OnClick;
    // Runs OnClick through the application frame.
    void Click();

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool radioItem_ = false;
    std::vector<TMenuItem*> items_;
    TShortCut shortCut_;
    std::unique_ptr<detail::NativeShortCut> nativeShortCut_;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

    // The items in menu order; the menu refers to them, their owner frees them.
    void Add(TMenuItem* item) { items_.push_back(item); }
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(std::size_t(index)); }

    // The control that the menu was last opened for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) { popupComponent_ = component; }

    // Runs before the menu shows, through the application frame, so that it can fill its
    // items afresh.
    TNotifyEvent OnPopup;

    // Runs OnPopup, shows the menu at a screen position and waits until it closes; the chosen
    // item's OnClick runs after the menu has gone.
    void Popup(int X, int Y);

private:
    std::vector<TMenuItem*> items_;
    TComponent* popupComponent_ = nullptr;
};

} // namespace glyphora
