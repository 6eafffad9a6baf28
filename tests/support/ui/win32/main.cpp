// The main of the test programs that drive Win32 windows: one application object for the whole
// run, whose windows the tests create, drive and destroy on this thread.
#include "toolkit/forms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    glyphora::TApplication application;
    application.SetTitle("Glyphora");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
