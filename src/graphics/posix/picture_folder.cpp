#include "graphics/picture_folder.h"

#include "core/errors.h"
#include "core/user_folders.h"

#include <filesystem>
#include <system_error>

namespace glyphora::graphics {

std::string executableFolder() {
    // The kernel gives the executable's own path with every link resolved; a program file
    // replaced while it runs reads "... (deleted)", whose folder is still the right one.
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::size_t slash = exe.rfind('/');
    if (ec || slash == std::string::npos)
        throw EFOpenError("/proc/self/exe");
    return exe.substr(0, slash + 1);
}

std::string userPictureFolder() {
    const std::filesystem::path data = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::string() : (data / "glyphora" / kPictureSubfolder).string();
}

std::string userAlphabetsFolder() {
    const std::filesystem::path data = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::string() : (data / "glyphora" / "alphabets").string() + '/';
}

std::string_view alphabetsHelp() {
    return "Named alphabets are the folders in $XDG_DATA_HOME/glyphora/alphabets\n"
           "(~/.local/share/glyphora/alphabets); Default is the folder above.\n";
}

std::string_view pictureFolderHelp() {
    return "Without --pictures, the pictures come from $XDG_DATA_HOME/glyphora/img\n"
           "(~/.local/share/glyphora/img) when that folder exists, and otherwise from the\n"
           "folder img beside the program.\n";
}

} // namespace glyphora::graphics
