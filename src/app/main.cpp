// Glyphora: shows a short text as a row of letter pictures.
#include "app/startup.h"
#include "toolkit/forms.h"
#include "toolkit/qt/platform.h"

int main(int argc, char* argv[]) {
    glyphora::qt::Platform platform(argc, argv);
    glyphora::TApplication application;
    glyphora::StartGlyphora();
    glyphora::Application->Run();
    return 0;
}
