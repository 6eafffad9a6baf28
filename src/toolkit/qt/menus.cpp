#include "toolkit/menus.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"

#include <QAction>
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

void TPopupMenu::Popup(int X, int Y) {
    QMenu menu;
    TMenuItem* chosenItem = nullptr;
    for (TMenuItem* item : items_) {
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item->Caption()));
        action->setObjectName(QString::fromStdString(item->Name()));
        action->setEnabled(item->Enabled());
        action->setShortcut(ToQKeySequence(item->ShortCut()));
        QObject::connect(action, &QAction::triggered, &menu,
                         [&chosenItem, item] { chosenItem = item; });
    }
    menu.exec(QPoint(X, Y));
    if (chosenItem)
        chosenItem->Click();
}

} // namespace glyphora
