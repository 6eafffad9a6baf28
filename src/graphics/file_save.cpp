#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"

namespace glyphora::graphics {

namespace {

void throwUnlessReplaced(ReplaceResult result, const std::string& path) {
    switch (result) {
    case ReplaceResult::Replaced:
        return;
    case ReplaceResult::CannotCreate:
        throw EFCreateError(path);
    case ReplaceResult::UntrustedLink:
        throw EUntrustedLink(path);
    case ReplaceResult::WriteFailed:
    case ReplaceResult::NotDurable:
        throw EWriteError();
    }
}

std::string_view bytesOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ReplaceOptions saveOptions() {
    ReplaceOptions options;
    options.refuseReadOnly = true;
    return options;
}

} // namespace

void saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        const ReplaceSeam& seam) {
    throwUnlessReplaced(replaceFile(pathFromUtf8(path), bytesOf(bytes), saveOptions(), seam), path);
}

void saveOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const ReplaceSeam& seam) {
    throwUnlessReplaced(writeOutputFile(pathFromUtf8(path), bytesOf(bytes), saveOptions(), seam),
                        path);
}

} // namespace glyphora::graphics
