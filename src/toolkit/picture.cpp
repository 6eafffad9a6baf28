#include "toolkit/picture.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "graphics/bmp_reader.h"

namespace glyphora {

namespace {

std::string LowerExtension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return unicode::asciiLowered(std::string_view(path).substr(dot));
}

} // namespace

void TBitmap::LoadFromFile(const std::string& FileName, TSize size) {
    const bool stretched = size.Width > 0 && size.Height > 0;
    pixels_ = stretched ? graphics::loadBmpFileStretched(FileName, size.Width, size.Height)
                        : graphics::loadBmpFile(FileName);
}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& FileName) {
    const std::string ext = LowerExtension(FileName);
    if (ext != ".bmp")
        throw Exception("Unknown picture file extension (" + ext + ")");
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(FileName, loadSize_);
    bitmap_ = std::move(bitmap);
    if (OnChange)
        OnChange();
}

} // namespace glyphora
