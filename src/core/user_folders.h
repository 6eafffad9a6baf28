// The user's own folders by the XDG base directory rules. Plain C++ on POSIX.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace glyphora {

// $HOME, else the home folder of the password database; empty when neither names one.
inline std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

// An XDG base folder: the variable's value when it is an absolute path, else fallback inside
// the home folder (".config" for XDG_CONFIG_HOME, ".local/share" for XDG_DATA_HOME); empty when
// there is no home. A relative value is ignored, as the rules ask, rather than resolved against
// whatever folder the program started in.
inline std::filesystem::path xdgBaseFolder(const char* variable, std::string_view fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / fallback;
}

} // namespace glyphora
