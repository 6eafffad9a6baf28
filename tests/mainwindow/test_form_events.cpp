// The form's events that other parts of the program hook into, and the real error box.
#include "core/errors.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace glyphora {
namespace {

class FormEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(Application);
        edit = new TEdit(form);
        edit->SetName("edit");
        edit->SetParent(form);
        form->SetActiveControl(edit);
    }
    void TearDown() override {
        if (form)
            form->Free();
    }
    TForm* form = nullptr;
    TEdit* edit = nullptr;
};

TEST_F(FormEventTest, OnShowRunsWhileTheWindowIsStillHiddenThenTheFocusGoesToActiveControl) {
    bool visibleInOnShow = true;
    form->OnShow = [&](TObject*) { visibleInOnShow = form->Showing(); };
    form->Show();
    EXPECT_FALSE(visibleInOnShow);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->ActiveControl(), edit);
    EXPECT_EQ(detail::WidgetOf(form)->focusWidget(), detail::WidgetOf(edit));
}

TEST_F(FormEventTest, AnErrorInOnShowIsReportedAndTheWindowStillShows) {
    std::vector<std::string> shown;
    Application->SetErrorBox(
        [&](const std::string&, const std::string& text) { shown.push_back(text); });
    form->OnShow = [](TObject*) { throw ERegistryException("Invalid data type for 'Flags'"); };
    form->Show();
    Application->SetErrorBox({});
    // A quote comes before the full stop: none is added.
    EXPECT_EQ(shown, std::vector<std::string>{"Invalid data type for 'Flags'"});
    EXPECT_TRUE(form->Showing());
}

TEST_F(FormEventTest, OnCloseQueryDecidesWhetherTheWindowCloses) {
    form->Show();
    bool allow = false;
    int asked = 0;
    form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++asked;
        CanClose = allow;
    };
    form->Close();
    EXPECT_TRUE(form->Showing());
    allow = true;
    form->Close();
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(asked, 2);
}

TEST_F(FormEventTest, OnDestroyRunsWhileTheComponentsStillExist) {
    edit->SetText("kept");
    std::string seen;
    form->OnDestroy = [&](TObject*) {
        auto* e = static_cast<TEdit*>(form->FindComponent("edit"));
        seen = e ? e->Text() : "gone";
    };
    form->Free();
    form = nullptr;
    EXPECT_EQ(seen, "kept");
}

TEST_F(FormEventTest, ActiveControlIsTheOneThatHasTheFocus) {
    auto* other = new TEdit(form);
    other->SetParent(form);
    form->Show();
    other->SetFocus();
    EXPECT_EQ(form->ActiveControl(), other);
    EXPECT_TRUE(other->CanFocus());
    other->SetVisible(false);
    EXPECT_FALSE(other->CanFocus());
}

TEST(ErrorBoxTest, RealBoxIsModalWithTheStopIconOneOkButtonAndThePlainText) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        format = box->textFormat();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->accept();
    });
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
