#include "mainwindow/uGlyphora.h"

#include "toolkit/graphics.h"

namespace glyphora {

// Saves what the picture area shows, read back from the window, not drawn afresh. The capture
// is W x (H - 4) while the source leaves out 4 pixels on every side, so the area's border stays
// out and the copy is stretched (at the designed size 603 x 241 onto 611 x 245, 8 columns and
// 4 rows doubled); saved translations have always had that size, and it is kept. The capture is
// taken before the dialog opens, so the dialog is never part of it.
void TfrmGlyphora::img1DblClick(TObject*) {
    const int W = sbTranslation->Width();
    const int H = sbTranslation->Height();
    TScreenBitmap capture;
    capture.SetWidth(W);
    capture.SetHeight(H - 4);
    TControlCanvas window(this);
    capture.Canvas()->CopyRect(QRect(0, 0, W, H - 4), window, QRect(4, 4, W - 8, H - 8));
    if (SaveDialog1->Execute())
        capture.SaveToFile(SaveDialog1->FileName);
}

} // namespace glyphora
