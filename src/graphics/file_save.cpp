#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"

#include <cerrno>

namespace glyphora::graphics {

namespace {

// Called straight after the replacement, while errno still holds its reason.
void throwUnlessReplaced(ReplaceResult result, const std::string& path) {
    const int reason = errno;
    switch (result) {
    case ReplaceResult::Replaced:
        return;
    case ReplaceResult::CannotCreate:
        throw EFCreateError(path, reason);
    case ReplaceResult::UntrustedLink:
        throw EUntrustedLink(path);
    case ReplaceResult::WriteFailed:
    case ReplaceResult::NotDurable:
        throw EWriteError(path, reason);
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
