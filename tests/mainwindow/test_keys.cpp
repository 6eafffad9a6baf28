// The keyboard's way to the picture area's actions: the context menu's shortcuts, pressed with
// the focus in the text box.
#include "core/errors.h"
#include "window_fixture.h"

#include <string>
#include <vector>

namespace glyphora::test {
namespace {

// Records which action a key press led to. The save and colour dialogs are replaced by functions
// that note the call and answer false, as a cancelled dialog does, so a press neither waits for a
// user nor changes anything.
class KeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        WriteLetter('A');
        CreateWindow();
        ASSERT_TRUE(ui::Activate(frmGlyphora));
        frmGlyphora->txtText->SetText("A");
        ASSERT_EQ(ui::FocusedControl(), frmGlyphora->txtText);
        // The executors are static and capture this fixture, so they outlast the window unless
        // TearDown clears them.
        TSaveDialog::SetExecutor([this](TSaveDialog&) {
            actions.push_back("save");
            return false;
        });
        TColorDialog::SetExecutor([this](TColorDialog&) {
            actions.push_back("colour");
            return false;
        });
        ui::SetClipboardText("before");
    }
    void TearDown() override {
        TSaveDialog::SetExecutor({});
        TColorDialog::SetExecutor({});
        WindowTest::TearDown();
    }
    // Presses the key as the window system delivers it, with the focus in the text box.
    void Press(const TShortCut& shortCut) {
        // Copying opens no dialog to hook into, so it is recognised by its result, a picture on
        // the clipboard. That picture stays until something replaces it, so text must be put back
        // before the next press or "copy" is noted again.
        ui::Press(frmGlyphora->txtText, shortCut);
        if (ui::ClipboardHasPicture())
            actions.push_back("copy");
    }

    std::vector<std::string> actions;
};

struct ShortCutCase {
    const char* name;
    TShortCut shortCut;
    const char* action;
};

const ShortCutCase kShortCuts[] = {
    {"Ctrl+S saves", {'S', {ssCtrl}}, "save"},
    {"Ctrl+B changes the colour", {'B', {ssCtrl}}, "colour"},
    {"Ctrl+Shift+C copies", {'C', {ssCtrl, ssShift}}, "copy"},
};

// Comparing the whole list also shows that no second action ran, and the unchanged text that the
// key was not typed into the box as well.
TEST_F(KeysTest, EachShortCutRunsItsActionWithTheFocusInTheTextBox) {
    for (const ShortCutCase& c : kShortCuts) {
        SCOPED_TRACE(c.name);
        actions.clear();
        ui::SetClipboardText("before");
        Press(c.shortCut);
        EXPECT_EQ(actions, std::vector<std::string>{c.action});
        EXPECT_EQ(frmGlyphora->txtText->Text(), "A");
        EXPECT_EQ(ui::FocusedControl(), frmGlyphora->txtText);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeysTest, TheTextBoxKeepsItsOwnKeys) {
    // Ctrl+C copies the selected text, not the picture; a plain letter is typed.
    ui::Press(frmGlyphora->txtText, ui::Key::Home);
    // Home and then Shift+End select the whole text, so Ctrl+C has "A" to copy. The letter typed
    // afterwards replaces that selection, and the box turns it into a capital.
    ui::Press(frmGlyphora->txtText, ui::Key::End, {ssShift});
    Press({'C', {ssCtrl}});
    EXPECT_EQ(ui::ClipboardText(), "A");
    ui::Type(frmGlyphora->txtText, "s");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "S");
    EXPECT_TRUE(actions.empty());
}

// The same key is pressed once with the item disabled and once enabled. A single "save" in the
// list therefore comes from the second press.
TEST_F(KeysTest, ADisabledItemsShortCutDoesNothing) {
    frmGlyphora->SaveTranslation1->SetEnabled(false);
    Press({'S', {ssCtrl}});
    frmGlyphora->SaveTranslation1->SetEnabled(true);
    Press({'S', {ssCtrl}});
    EXPECT_EQ(actions, std::vector<std::string>{"save"});
}

// The item's own handler is replaced by one that throws. The exception must end in the error box
// and not escape through the key press.
TEST_F(KeysTest, AnErrorInAShortCutsActionGoesToTheErrorBox) {
    frmGlyphora->ChangeBGColor1->OnClick = [](TObject*) { throw EFCreateError("/nowhere.bmp"); };
    Press({'B', {ssCtrl}});
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file /nowhere.bmp."});
}

} // namespace
} // namespace glyphora::test
