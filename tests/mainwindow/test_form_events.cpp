// The form's events that other parts of the program hook into.
#include "core/errors.h"
#include "support/window_driver.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

namespace ui = test::ui;

// Shows a bare form with one edit, without the program's main window. The form owns the edit, so
// freeing the form frees both, and the edit is made the active control before anything is shown.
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
        // A test that frees the form itself sets the pointer to null, which keeps it from being
        // freed a second time here.
        if (form)
            form->Free();
    }
    TForm* form = nullptr;
    TEdit* edit = nullptr;
};

TEST_F(FormEventTest, OnShowRunsWhileTheWindowIsStillHiddenThenTheFocusGoesToActiveControl) {
    // Starts as true, the opposite of what is expected, so the check also fails if OnShow never
    // runs.
    bool visibleInOnShow = true;
    form->OnShow = [&](TObject*) { visibleInOnShow = form->Showing(); };
    form->Show();
    EXPECT_FALSE(visibleInOnShow);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->ActiveControl(), edit);
    ASSERT_TRUE(ui::Activate(form));
    EXPECT_EQ(ui::FocusedControl(), edit);
}

TEST_F(FormEventTest, AnErrorInOnShowIsReportedAndTheWindowStillShows) {
    std::vector<std::string> shown;
    // The box writes into a local vector through a reference, so it is taken out again before the
    // test returns.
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
    // The handler reads allow at each attempt: the first close is refused and the second goes
    // through, which makes two questions in all.
    form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++asked;
        CanClose = allow;
    };
    ui::Close(form);
    EXPECT_TRUE(form->Showing());
    allow = true;
    ui::Close(form);
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(asked, 2);
}

TEST_F(FormEventTest, OnDestroyRunsWhileTheComponentsStillExist) {
    edit->SetText("kept");
    std::string seen;
    // FindComponent has to find the edit by name while OnDestroy runs; if the components went
    // first, seen would be "gone". The cast holds because SetUp gives that name to a TEdit.
    form->OnDestroy = [&](TObject*) {
        auto* e = static_cast<TEdit*>(form->FindComponent("edit"));
        seen = e ? e->Text() : "gone";
    };
    form->Free();
    form = nullptr;
    EXPECT_EQ(seen, "kept");
}

TEST_F(FormEventTest, ActiveControlIsTheOneThatHasTheFocus) {
    // This edit takes over from the one SetUp made active, so ActiveControl must follow the focus
    // and not keep the value set before. Once hidden, a control can no longer take the focus.
    auto* other = new TEdit(form);
    other->SetParent(form);
    form->Show();
    other->SetFocus();
    EXPECT_EQ(form->ActiveControl(), other);
    EXPECT_TRUE(other->CanFocus());
    other->SetVisible(false);
    EXPECT_FALSE(other->CanFocus());
}

} // namespace
} // namespace glyphora
