// Starts the Qt implementation of the toolkit: the one thing the program's entry does with Qt.
#pragma once

#include <QApplication>

namespace glyphora::qt {

// Qt's application object, made from the command line (Qt takes its own options from it), for
// as long as the program runs.
class Platform {
public:
    Platform(int& argc, char** argv) : application_(argc, argv) {}

private:
    QApplication application_;
};

} // namespace glyphora::qt
