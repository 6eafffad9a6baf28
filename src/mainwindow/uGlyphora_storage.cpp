#include "mainwindow/uGlyphora.h"

namespace glyphora {

// Called by the settings component once the stored placement and properties are back: an
// empty text gets the default one, and the text is rendered in any case, since setting a text
// equal to the box's own renders nothing.
void TfrmGlyphora::FormStorage1RestorePlacement(TObject*) {
    if (txtText->Text().empty())
        txtText->SetText(kDefaultText);
    txtTextChange(this);
}

} // namespace glyphora
