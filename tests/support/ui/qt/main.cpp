// The main of the test programs that drive Qt widgets: they run headless, under Qt's offscreen
// platform, with one application object for the whole run.
#include "toolkit/forms.h"
#include "toolkit/qt/platform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    glyphora::qt::Platform platform(argc, argv);
    glyphora::TApplication application;
    application.SetTitle("Glyphora");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
