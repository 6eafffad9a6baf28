// The main window showing "TAB", with a colour dialog and a save dialog that the test answers.
#pragma once

#include "window_fixture.h"

#include <string>
#include <vector>

namespace glyphora::test {

class BackgroundTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("TAB"))
            WriteLetter(c);
        CreateWindow();
        ASSERT_TRUE(ui::Activate(frmGlyphora));
        frmGlyphora->txtText->SetText("TAB");
        TColorDialog::SetExecutor([this](TColorDialog& dialog) {
            opened.push_back(dialog.Color);
            if (answers.empty())
                return false;
            const TColor answer = answers.front();
            answers.erase(answers.begin());
            if (answer == kCancel)
                return false;
            dialog.Color = answer;
            return true;
        });
        TSaveDialog::SetExecutor([this](TSaveDialog& dialog) {
            ++saves;
            if (savePath.empty())
                return false;
            dialog.FileName = savePath;
            return true;
        });
    }
    void TearDown() override {
        TColorDialog::SetExecutor({});
        TSaveDialog::SetExecutor({});
        WindowTest::TearDown();
    }

    void DoubleClickInner(int x, int y) { ui::DoubleClick(frmGlyphora, {x + 2, y + 2}); }

    // Not a colour value the dialog can give: the answer that cancels it.
    static constexpr TColor kCancel = TColor(0x7FFFFFFF);
    // What the colour dialog is answered, one opening after another; when none is left it is
    // cancelled.
    std::vector<TColor> answers;
    // The dialog's Color as each opening found it.
    std::vector<TColor> opened;
    int saves = 0;
    std::string savePath;
};

} // namespace glyphora::test
