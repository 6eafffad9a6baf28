#include "toolkit/picture.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "graphics/bmp_reader.h"

#include <exception>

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
    fileName_ = FileName;
    if (OnChange)
        OnChange();
}

bool TPicture::SetLoadSize(TSize size) {
    if (size == loadSize_)
        return false;
    loadSize_ = size;
    if (!bitmap_ || fileName_.empty())
        return false;
    // A file that cannot be read again now (removed, or spoilt, since) leaves the picture as it
    // was, to be drawn stretched: a resize reports nothing, and the next change of the text
    // reads the pictures afresh and reports what is wrong.
    try {
        LoadFromFile(fileName_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace glyphora
