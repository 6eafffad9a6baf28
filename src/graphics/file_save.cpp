/*
 * Saves files through the replacement functions and turns each failed result into the program's
 * exceptions. Single saves throw at once. OutputGroup queues files instead, remembers their paths,
 * and on commit matches outcomes to paths by position.
 */
#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"

#include <cerrno>

namespace glyphora::graphics {

namespace {

// Called straight after the replacement, while errno still holds its reason.
void throwUnlessReplaced(ReplaceResult result, const std::string& path) {
    // Copied before anything else runs, since building an exception could change errno.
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

OutputGroup::OutputGroup(const ReplaceSeam& seam) : group_(saveOptions(), seam) {}

bool OutputGroup::save(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::size_t waiting = group_.size();
    throwUnlessReplaced(group_.add(pathFromUtf8(path), bytesOf(bytes)), path);
    // An unchanged size means nothing was queued. Only queued files may add a path, or commit
    // would pair outcomes with the wrong names.
    if (group_.size() == waiting)
        return false;
    paths_.push_back(path);
    return true;
}

std::vector<std::exception_ptr> OutputGroup::commit() {
    const std::vector<ReplaceGroup::Outcome> outcomes = group_.commit();
    std::vector<std::exception_ptr> failures(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        try {
            // Puts back the reason stored for this file, because throwUnlessReplaced reads it from
            // errno. Catching inside the loop lets the remaining outcomes be reported too; a
            // replaced file keeps a null entry.
            errno = outcomes[i].reason;
            throwUnlessReplaced(outcomes[i].result, paths_[i]);
        } catch (const Exception&) {
            failures[i] = std::current_exception();
        }
    }
    // The next batch counts its outcomes from 0 again.
    paths_.clear();
    return failures;
}

} // namespace glyphora::graphics
