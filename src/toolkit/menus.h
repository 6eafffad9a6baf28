// The context menu: a popup of items, each with a caption ("&" marks the access key, "-" makes
// a separator line) and a click handler run through the application frame.
#pragma once

#include "toolkit/classes.h"

#include <string>
#include <vector>

namespace glyphora {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool IsLine() const { return caption_ == "-"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    TNotifyEvent OnClick;
    // Runs OnClick through the application frame.
    void Click();

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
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

    // Shows the menu at a screen position and waits until it closes; the chosen item's
    // OnClick runs after the menu has gone.
    void Popup(int X, int Y);

private:
    std::vector<TMenuItem*> items_;
    TComponent* popupComponent_ = nullptr;
};

} // namespace glyphora
