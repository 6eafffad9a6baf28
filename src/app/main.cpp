// Glyphora: shows a short text as a row of letter pictures.
#include "app/startup.h"
#include "toolkit/forms.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Qt takes its own options from the command line; the program reads none.
    QApplication qtApplication(argc, argv);
    glyphora::TApplication application;
    glyphora::StartGlyphora();
    glyphora::Application->Run();
    return 0;
}
