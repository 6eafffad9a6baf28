#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"

namespace glyphora::graphics {

void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        const ReplaceSeam& seam) {
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ReplaceOptions options;
    options.refuseReadOnly = true;
    switch (replaceFile(pathFromUtf8(path), content, options, seam)) {
    case ReplaceResult::Replaced:
        return;
    case ReplaceResult::CannotCreate:
        throw EFCreateError(path);
    case ReplaceResult::WriteFailed:
    case ReplaceResult::NotDurable:
        throw EWriteError();
    }
}

} // namespace glyphora::graphics
