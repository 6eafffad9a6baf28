#include "mainwindow/uGlyphora.h"

#include "render/translation.h"
#include "toolkit/graphics.h"

namespace glyphora {

// Saves what the picture area shows, read back from the window, not drawn afresh; the capture
// is taken before the dialog opens, so the dialog is never part of it.
void TfrmGlyphora::SaveTranslation() {
    TScreenBitmap capture;
    capture.Assign(render::savedPicture(sbTranslation->PaintedPixels()));
    if (SaveDialog1->Execute())
        capture.SaveToFile(SaveDialog1->FileName);
}

} // namespace glyphora
