// The text box's own edit menu from the keyboard, looked at in Qt's menu.
#include "dialog_driver.h"
#include "window_fixture.h"

#include "toolkit/qt/native.h"

#include <QAction>
#include <QStringList>

namespace glyphora::test {
namespace {

// Starts each test with the window active and the focus in the text box, and stops in SetUp if
// either cannot be had.
class EditMenuKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        CreateWindow();
        ASSERT_TRUE(ui::Activate(frmGlyphora));
        ASSERT_EQ(ui::FocusedControl(), frmGlyphora->txtText);
    }
};

struct MenuKeyCase {
    const char* name;
    ui::Key key;
    TShiftState shift;
};

TEST_F(EditMenuKeysTest, ShiftF10AndTheMenuKeyInTheTextBoxOpenItsEditMenu) {
    bool actionRun = false;
    // The comma expression sets the flag and then answers false, a cancel, so a dialog opened by
    // mistake is noticed without blocking the test.
    TSaveDialog::SetExecutor([&](TSaveDialog&) { return actionRun = true, false; });
    TColorDialog::SetExecutor([&](TColorDialog&) { return actionRun = true, false; });
    for (const MenuKeyCase& c : {MenuKeyCase{"Shift+F10", ui::Key::F10, {ssShift}},
                                 MenuKeyCase{"Menu", ui::Key::Menu, {}}}) {
        SCOPED_TRACE(c.name);
        QStringList names;
        WhenPopup([&](QWidget* popup) {
            // Qt puts the shortcut after a tab in an action's text; only the part before it is
            // kept.
            for (QAction* a : popup->actions())
                names << a->text().section('\t', 0, 0);
            popup->close();
        });
        ui::Press(frmGlyphora->txtText, c.key, c.shift);
        EXPECT_TRUE(names.contains("&Paste")) << names.join(", ").toStdString();
        // This item belongs to the window's own menu, so its absence shows which menu opened.
        EXPECT_FALSE(names.contains("&Save Translation"));
    }
    EXPECT_FALSE(actionRun);
}

} // namespace
} // namespace glyphora::test
