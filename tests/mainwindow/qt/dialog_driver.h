// Drives Qt's real modal dialogs from a test. The code under test sits in a dialog's exec(); a
// timer of the nested event loop waits for the dialog to become the active modal widget and
// then acts on it as a user would. A watchdog rejects whatever modal widget is still open after
// a few seconds, so a test that goes wrong fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace glyphora::test {

// Calls act once with the first visible modal widget other than after.
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* after = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), after] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == after || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Calls act once with the first visible popup widget (a menu).
inline void WhenPopup(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !popup->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(popup);
    });
    timer->start();
}

// Calls act with the first modal dialog of class Dialog; fails the test when another comes.
template <class Dialog> void WhenDialog(std::function<void(Dialog*)> act) {
    WhenModal([act = std::move(act)](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "another modal widget came: " << modal->metaObject()->className();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        act(dialog);
    });
}

class ModalWatchdog {
public:
    ModalWatchdog() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal widget stayed open: " << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start(10000);
    }

private:
    QTimer timer_;
};

// Types text into a line edit as the user would, replacing what it holds, and presses Enter.
inline void TypeAndEnter(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace glyphora::test
