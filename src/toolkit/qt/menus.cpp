#include "toolkit/menus.h"

#include "toolkit/forms.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace glyphora {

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
        QObject::connect(action, &QAction::triggered, &menu,
                         [&chosenItem, item] { chosenItem = item; });
    }
    menu.exec(QPoint(X, Y));
    if (chosenItem)
        chosenItem->Click();
}

} // namespace glyphora
