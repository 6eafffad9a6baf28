#include "app/startup.h"

#include "glyphora/version.h"
#include "mainwindow/uGlyphora.h"

#include <QApplication>
#include <QIcon>

// The icon lives in this library's resources, which a static library must load itself; the
// loader is declared outside every namespace.
static void LoadIconResource() {
    Q_INIT_RESOURCE(glyphora_icon);
}

namespace glyphora {

void StartGlyphora() {
    LoadIconResource();
    QApplication::setApplicationName(QStringLiteral("glyphora"));
    QApplication::setApplicationVersion(QString::fromLatin1(version::kFileVersion));
    QApplication::setOrganizationName(QString::fromLatin1(version::kCompanyName));
    QApplication::setDesktopFileName(QStringLiteral("org.glyphora.Glyphora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/glyphora/glyphora.xpm")));

    Application->SetTitle("Glyphora");
    Application->CreateForm(frmGlyphora);
    // Showing the window restores the stored settings, which renders the text.
    frmGlyphora->Show();
}

} // namespace glyphora
