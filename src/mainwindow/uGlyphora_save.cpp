#include "mainwindow/uGlyphora.h"

namespace glyphora {

// Saving the translation arrives with the save step; until then the double-click and the menu
// item do nothing.
void TfrmGlyphora::img1DblClick(TObject*) {}

} // namespace glyphora
