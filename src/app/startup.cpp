#include "app/startup.h"

#include "glyphora/version.h"
#include "mainwindow/uGlyphora.h"

namespace glyphora {

void StartGlyphora() {
    Application->SetProgramInfo("glyphora", "org.glyphora.Glyphora", version::kFileVersion,
                                version::kCompanyName);
    Application->SetTitle("Glyphora");
    Application->CreateForm(frmGlyphora);
    // Showing the window restores the stored settings, which renders the text.
    frmGlyphora->Show();
}

} // namespace glyphora
