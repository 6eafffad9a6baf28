// The system clipboard, through which the program hands pictures to other programs.
#pragma once

#include "graphics/bitmap.h"

namespace glyphora {

class TClipboard {
public:
    // Puts the picture on the clipboard, opaque, in place of whatever it held.
    void Assign(const graphics::Bitmap& picture);
};

// The one clipboard of the program's session.
TClipboard* Clipboard();

} // namespace glyphora
