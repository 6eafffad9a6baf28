#include "toolkit/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace glyphora {

void TClipboard::Assign(const graphics::Bitmap& picture) {
    // Both lay a pixel out as 0xFFRRGGBB; the copy makes the clipboard's image its own.
    const QImage view(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                      picture.height, QImage::Format_RGB32);
    QGuiApplication::clipboard()->setImage(view.copy());
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace glyphora
