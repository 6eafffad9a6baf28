// The keyboard's way to the picture area's actions: the context menu's shortcuts, pressed with
// the focus in the text box, and the text box's own edit menu from the keyboard.
#include "core/errors.h"
#include "dialog_driver.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

namespace glyphora::test {
namespace {

class KeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        WriteLetter('A');
        CreateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
        frmGlyphora->txtText->SetText("A");
        ASSERT_EQ(QApplication::focusWidget(), detail::WidgetOf(frmGlyphora->txtText));
        TSaveDialog::SetExecutor([this](TSaveDialog&) {
            actions.push_back("save");
            return false;
        });
        TColorDialog::SetExecutor([this](TColorDialog&) {
            actions.push_back("colour");
            return false;
        });
        QGuiApplication::clipboard()->setText("before");
    }
    void TearDown() override {
        TSaveDialog::SetExecutor({});
        TColorDialog::SetExecutor({});
        WindowTest::TearDown();
    }
    QWindow* Window() const { return detail::WidgetOf(frmGlyphora)->windowHandle(); }
    // Presses the key as the window system delivers it, to the active window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(Window(), key, modifiers);
        if (!QGuiApplication::clipboard()->image().isNull())
            actions.push_back("copy");
    }

    std::vector<std::string> actions;
};

struct ShortCutCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* action;
};

const ShortCutCase kShortCuts[] = {
    {"Ctrl+S saves", Qt::Key_S, Qt::ControlModifier, "save"},
    {"Ctrl+B changes the colour", Qt::Key_B, Qt::ControlModifier, "colour"},
    {"Ctrl+Shift+C copies", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "copy"},
};

TEST_F(KeysTest, EachShortCutRunsItsActionWithTheFocusInTheTextBox) {
    for (const ShortCutCase& c : kShortCuts) {
        SCOPED_TRACE(c.name);
        actions.clear();
        QGuiApplication::clipboard()->setText("before");
        Press(c.key, c.modifiers);
        EXPECT_EQ(actions, std::vector<std::string>{c.action});
        EXPECT_EQ(frmGlyphora->txtText->Text(), "A");
        EXPECT_EQ(QApplication::focusWidget(), detail::WidgetOf(frmGlyphora->txtText));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeysTest, TheTextBoxKeepsItsOwnKeys) {
    // Ctrl+C copies the selected text, not the picture; a plain letter is typed.
    static_cast<QLineEdit*>(detail::WidgetOf(frmGlyphora->txtText))->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A");
    Press(Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(frmGlyphora->txtText->Text(), "S");
    EXPECT_TRUE(actions.empty());
}

TEST_F(KeysTest, ADisabledItemsShortCutDoesNothing) {
    frmGlyphora->SaveTranslation1->SetEnabled(false);
    Press(Qt::Key_S, Qt::ControlModifier);
    frmGlyphora->SaveTranslation1->SetEnabled(true);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(actions, std::vector<std::string>{"save"});
}

TEST_F(KeysTest, AnErrorInAShortCutsActionGoesToTheErrorBox) {
    frmGlyphora->ChangeBGColor1->OnClick = [](TObject*) { throw EFCreateError("/nowhere.bmp"); };
    Press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file /nowhere.bmp."});
}

struct MenuKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(KeysTest, ShiftF10AndTheMenuKeyInTheTextBoxOpenItsEditMenu) {
    for (const MenuKeyCase& c : {MenuKeyCase{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
                                 MenuKeyCase{"Menu", Qt::Key_Menu, Qt::NoModifier}}) {
        SCOPED_TRACE(c.name);
        QStringList names;
        WhenPopup([&](QWidget* popup) {
            for (QAction* a : popup->actions())
                names << a->text().section('\t', 0, 0);
            popup->close();
        });
        Press(c.key, c.modifiers);
        EXPECT_TRUE(names.contains("&Paste")) << names.join(", ").toStdString();
        EXPECT_FALSE(names.contains("&Save Translation"));
    }
    EXPECT_TRUE(actions.empty());
}

} // namespace
} // namespace glyphora::test
