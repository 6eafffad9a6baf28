// The application frame and the toolkit's rules where Qt takes part: the mouse released before
// an error shows, colour values from Qt's palette, text box counting in a QString.
#include "core/errors.h"
#include "toolkit/color.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>

namespace glyphora {
namespace {

// Collects reports in shown in place of opening the real box, which would wait for a user.
class QtFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->SetErrorBox([this](const std::string& caption, const std::string& text) {
            shown.emplace_back(caption, text);
        });
    }
    // Application outlives the test, so the handler that captures this fixture must be removed.
    void TearDown() override { Application->SetErrorBox({}); }
    std::vector<std::pair<std::string, std::string>> shown;
};

TEST_F(QtFrameTest, ReleasesTheMouseBeforeReporting) {
    QWidget widget;
    // Qt lets only a visible widget grab the mouse.
    widget.show();
    widget.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &widget);
    // Starts as the grabbing widget, so the test also fails if the box is never called.
    QWidget* grabberWhenShown = &widget;
    // Replaces the fixture's handler in order to look at the grab at the very moment the error is
    // reported.
    Application->SetErrorBox([&](const std::string&, const std::string&) {
        grabberWhenShown = QWidget::mouseGrabber();
    });
    Application->Dispatch([] { throw EReadError(); });
    EXPECT_EQ(grabberWhenShown, nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(QtFrameTest, ReleasesTheMouseOnASilentAbortToo) {
    QWidget widget;
    widget.show();
    widget.grabMouse();
    // EAbort is the silent case, so the release cannot depend on an error box being shown.
    Application->Dispatch([] { throw EAbort(); });
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(ColorTest, RgbValuesPassThroughAndSystemColoursFollowThePalette) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(clWindow, TColor(0x80000005u));
    // The same value read as a signed 32-bit number: the set top bit makes system colours
    // negative.
    EXPECT_EQ(clWindow, -2147483643);
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(ToQColor(clWindow), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(ToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ToQColor(clWindowText), palette.color(QPalette::Active, QPalette::Text));
    // An index without a palette role gives black.
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

TEST(ColorTest, ASystemColourIsLookedUpEachTimeItIsUsed) {
    const QPalette saved = QGuiApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Base, QColor(10, 20, 30));
    QGuiApplication::setPalette(changed);
    const QColor seen = ToQColor(clWindow);
    // The palette is put back before the check, so later tests see the old one whatever the
    // result.
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(seen, QColor(10, 20, 30));
}

} // namespace
} // namespace glyphora
