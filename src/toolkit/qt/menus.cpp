#include "toolkit/menus.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QPoint>
#include <QShortcut>

#include <memory>

namespace glyphora {

namespace detail {

// The window-wide key of a menu item; deleted with the item, or with the form's widget when
// that goes first.
class NativeShortCut {
public:
    QPointer<QShortcut> shortcut;
    ~NativeShortCut() { delete shortcut.data(); }
};

} // namespace detail

namespace {

QKeySequence ToQKeySequence(const TShortCut& shortCut) {
    return QKeySequence::fromString(QString::fromStdString(ShortCutToText(shortCut)),
                                    QKeySequence::PortableText);
}

} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

// A key that the focused control takes for itself (a letter typed into a text box) asks the
// control first; Qt's window shortcut honours that, so the control keeps its own keys.
void TMenuItem::SetShortCut(const TShortCut& shortCut) {
    shortCut_ = shortCut;
    nativeShortCut_.reset();
    QWidget* window = detail::WidgetOf(detail::OwningForm(this));
    if (shortCut.empty() || !window)
        return;
    nativeShortCut_ = std::make_unique<detail::NativeShortCut>();
    auto* shortcut = new QShortcut(ToQKeySequence(shortCut), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this] {
        if (Enabled())
            Click();
    });
    nativeShortCut_->shortcut = shortcut;
}

namespace {

// Fills menu with the items, a submenu for each item that has items of its own; the radio
// items among them each belong to a group of their menu.
void AddItems(QMenu& menu, const std::vector<TMenuItem*>& items, TMenuItem*& chosen) {
    QActionGroup* radio = nullptr;
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(item->Caption());
        QAction* action = nullptr;
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(caption);
            std::vector<TMenuItem*> subItems;
            for (int i = 0; i < item->Count(); ++i)
                subItems.push_back(item->Items(i));
            AddItems(*sub, subItems, chosen);
            action = sub->menuAction();
        } else {
            action = menu.addAction(caption);
            QObject::connect(action, &QAction::triggered, &menu,
                             [&chosen, item] { chosen = item; });
        }
        action->setObjectName(QString::fromStdString(item->Name()));
        action->setEnabled(item->Enabled());
        action->setShortcut(ToQKeySequence(item->ShortCut()));
        if (item->Checked() || item->RadioItem()) {
            action->setCheckable(true);
            action->setChecked(item->Checked());
        }
        if (item->RadioItem()) {
            if (!radio)
                radio = new QActionGroup(&menu);
            radio->addAction(action);
        }
    }
}

} // namespace

namespace backend {

TMenuItem* TrackPopupMenu(const std::vector<TMenuItem*>& items, int X, int Y) {
    QMenu menu;
    TMenuItem* chosen = nullptr;
    AddItems(menu, items, chosen);
    menu.exec(QPoint(X, Y));
    return chosen;
}

} // namespace backend

} // namespace glyphora
