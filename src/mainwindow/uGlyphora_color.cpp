#include "mainwindow/uGlyphora.h"

namespace glyphora {

// The dialog opens with its own colour, the one confirmed last in this run (black at first),
// not with the area's: a colour restored from the stored settings is not offered.
void TfrmGlyphora::ChooseBackground() {
    if (ColorDialog1->Execute())
        sbTranslation->SetColor(ColorDialog1->Color);
}

} // namespace glyphora
