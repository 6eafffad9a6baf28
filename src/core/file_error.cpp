/*
 * Turns an errno value and the kind of access into a short phrase, and joins that phrase to a verb
 * and the path for a whole message. Common errors have fixed wording; the rest fall back to the
 * system's text.
 */
#include "core/file_error.h"

#include "core/unicode.h"

#include <cerrno>
#include <system_error>

namespace glyphora {

std::string fileErrorReason(int error, FileAccess access) {
    switch (error) {
    case 0:
        return "the system gave no reason";
    case EISDIR:
        return "it is a folder";
    case ENOENT:
        // Reading names the file itself; creating fails on the folder, as the file is made new.
        return access == FileAccess::Read ? "it does not exist" : "its folder does not exist";
    case ENOTDIR:
        return "a part of its path is not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the disk is read-only";
    case ENOSPC:
        return "the disk is full";
    case ENAMETOOLONG:
        return "the name is too long";
    case ELOOP:
        return "its links go round in a loop";
    case EBUSY:
        return "another program is using it";
    case EIO:
        return "the disk reported an error";
    case EPIPE:
        return "the reader went away";
    default:
        break;
    }
    // Only the first letter is lowered, so that the text reads on after the colon: "Invalid
    // argument" becomes "invalid argument".
    std::string text = std::generic_category().message(error);
    if (!text.empty())
        text[0] = unicode::asciiLower(text[0]);
    return text;
}

std::string fileErrorMessage(FileAccess access, const std::string& path, int error) {
    // Indexed by FileAccess, so the order has to follow Read, Create, Write.
    static constexpr const char* kVerbs[] = {"cannot read ", "cannot create ", "cannot write "};
    return kVerbs[int(access)] + path + ": " + fileErrorReason(error, access);
}

} // namespace glyphora
