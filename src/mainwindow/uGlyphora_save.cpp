#include "mainwindow/uGlyphora.h"

#include "graphics/png_writer.h"
#include "render/translation.h"
#include "toolkit/clipboard.h"
#include "toolkit/graphics.h"

namespace glyphora {

// Read back from the window, not drawn afresh.
graphics::Bitmap TfrmGlyphora::TranslationPicture() const {
    return render::savedPicture(sbTranslation->PaintedPixels());
}

// The capture is taken before the dialog opens, so the dialog is never part of it. The name
// alone decides the format, whichever type was selected: the type only gives a name typed
// without an extension its own.
void TfrmGlyphora::SaveTranslation() {
    TScreenBitmap capture;
    capture.Assign(TranslationPicture());
    if (!SaveDialog1->Execute())
        return;
    if (graphics::namesPngFile(SaveDialog1->FileName))
        capture.SaveToPngFile(SaveDialog1->FileName);
    else
        capture.SaveToFile(SaveDialog1->FileName);
}

// The clipboard gets the pixels a save of this moment would write, at the display's depth too.
void TfrmGlyphora::CopyTranslation() {
    TScreenBitmap capture;
    capture.Assign(TranslationPicture());
    Clipboard()->Assign(capture.SavedPixels());
}

} // namespace glyphora
