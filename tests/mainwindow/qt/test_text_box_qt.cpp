// The text box's rules held on the roads into Qt's line edit that no key takes (a drop, its own
// edit menu), and a picture folder the ordinary user cannot read.
#include "window_fixture.h"

#include "toolkit/qt/native.h"

#include "support/privileges.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <filesystem>

#include <unistd.h>

namespace glyphora::test {
namespace {

class QtTextBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("ABCX"))
            WriteLetter(c);
        CreateWindow();
        CountRenders();
    }
    void SetText(const std::string& text) { frmGlyphora->txtText->SetText(text); }
    QLineEdit* Line() const {
        return static_cast<QLineEdit*>(detail::WidgetOf(frmGlyphora->txtText));
    }
};

TEST_F(QtTextBoxTest, LetterPictureThatCannotBeOpenedIsReportedWithItsPath) {
    dir.letOthersIn();
    WriteLetter('C');
    std::filesystem::permissions(ImgFolder() + "C.bmp", std::filesystem::perms::none);
    test::AsOrdinaryUser user;
    if (!user.ok())
        GTEST_SKIP() << "cannot take an ordinary user's rights";
    SetText("C");
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot open file " + ImgFolder() + "C.bmp."});
}

TEST_F(QtTextBoxTest, PasteFromTheEditMenuFollowsTheSameRulesAndCanBeUndone) {
    SetText(std::string(38, 'X'));
    Line()->end(false);
    QGuiApplication::clipboard()->setText("abc");
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text().section('\t', 0, 0) == "&Paste")
                action->trigger();
        menu->close();
    });
    QTest::mouseClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::RightButton, {},
                      QPoint(300, 260));
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    Line()->undo();
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X'));
}

TEST_F(QtTextBoxTest, EditsThatBypassTheKeysAreHeldToTheSameRules) {
    // insert() is what a drop or a middle-click paste does.
    SetText(std::string(38, 'X'));
    renders = 0;
    Line()->end(false);
    Line()->insert("abc");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    EXPECT_EQ(renders, 1);
    Line()->home(false);
    Line()->insert("z");
    EXPECT_EQ(frmGlyphora->txtText->Text(), std::string(38, 'X') + "AB");
    EXPECT_EQ(renders, 1);
    SetText("XA");
    Line()->setCursorPosition(1);
    Line()->insert("x");
    EXPECT_EQ(frmGlyphora->txtText->Text(), "XXA");
}

// As the settings restore it: upper case like any other text, but never cut.
TEST_F(QtTextBoxTest, ProgramSetTextIsUpperCasedButNotCut) {
    SetText("mixed Case \xF0\x90\x90\xA8" + std::string(40, 'a'));
    const std::string expected = "MIXED CASE \xF0\x90\x90\x80" + std::string(40, 'A');
    EXPECT_EQ(frmGlyphora->txtText->Text(), expected);
    EXPECT_EQ(Line()->text(), QString::fromStdString(expected));
}
} // namespace
} // namespace glyphora::test
