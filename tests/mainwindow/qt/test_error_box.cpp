// The real error box: Qt's message box, looked at while it is open.
#include "core/errors.h"
#include "toolkit/forms.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(ErrorBoxTest, RealBoxIsModalWithTheStopIconOneOkButtonAndThePlainText) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
    // Dispatch blocks while the box is open, so the check is queued beforehand and runs from the
    // box's event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a box the starting values stay, and the expectations below fail.
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        format = box->textFormat();
        modal = box->windowModality() == Qt::ApplicationModal;
        // Closes the box, which lets Dispatch return.
        box->accept();
    });
    // The path contains markup on purpose: shown as rich text, the tags would vanish from the
    // message.
    Application->Dispatch([] { throw EFOpenError("/pictures/<b>img</b>/blank.bmp"); });
    EXPECT_EQ(title, "Glyphora");
    EXPECT_EQ(text, "Cannot open file /pictures/<b>img</b>/blank.bmp.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(modal);
}

} // namespace
} // namespace glyphora
