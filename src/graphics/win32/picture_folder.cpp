#include "graphics/picture_folder.h"

#include "core/errors.h"
#include "core/utf16.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace glyphora::graphics {
namespace {

// Long paths (\\?\ and the long-path setting) reach 32,767 wide characters.
constexpr DWORD kMaxModulePath = 32768;

} // namespace

std::string executableFolder() {
    // GetModuleFileNameW cuts the name at the buffer's end and says so only by filling it: the
    // buffer grows until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            throw EOSError(::GetLastError(), "The program's own file name cannot be read.");
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= kMaxModulePath)
            throw EOSError(ERROR_INSUFFICIENT_BUFFER, "The program's file name is too long.");
        name.resize(name.size() * 2);
    }
    // As the system has always cut a program's path: after the last back slash or colon.
    const std::size_t separator = name.find_last_of(L"\\:");
    if (separator == std::wstring::npos)
        throw EFOpenError(fromWide(name));
    return fromWide(std::wstring_view(name).substr(0, separator + 1));
}

// Read through the wide environment, so that a user name with letters outside the ANSI code
// page still names the right folder.
std::string userPictureFolder() {
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (!appData || !std::filesystem::path(appData).is_absolute())
        return {};
    return utf8FromPath(std::filesystem::path(appData) / L"Glyphora" / L"img") + kPathSeparator;
}

std::string userAlphabetsFolder() {
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (!appData || !std::filesystem::path(appData).is_absolute())
        return {};
    return utf8FromPath(std::filesystem::path(appData) / L"Glyphora" / L"alphabets") +
           kPathSeparator;
}

std::string_view alphabetsHelp() {
    return "Named alphabets are the folders in %APPDATA%\\Glyphora\\alphabets; Default is the\n"
           "folder above.\n";
}

std::string_view pictureFolderHelp() {
    return "Without --pictures, the pictures come from %APPDATA%\\Glyphora\\img when that folder\n"
           "exists, and otherwise from the folder img beside the program.\n";
}

} // namespace glyphora::graphics
