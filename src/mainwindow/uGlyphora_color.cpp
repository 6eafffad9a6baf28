#include "mainwindow/uGlyphora.h"

namespace glyphora {

// Choosing the background colour arrives with the colour step; until then the double-click
// and the menu item do nothing.
void TfrmGlyphora::sbTranslationDblClick(TObject*) {}

} // namespace glyphora
