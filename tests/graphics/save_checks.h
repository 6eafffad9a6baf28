// What the save tests check a folder and a refusal with.
#pragma once

#include "core/file_error.h"
#include "core/utf16.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glyphora::test {

// The file a save replaces, and the new content: of different sizes, so that a file left half
// old and half new shows.
inline const std::vector<std::uint8_t> kOld(1000, 0x11);
inline const std::vector<std::uint8_t> kNew(5000, 0x22);

// Every name in the folder (UTF-8), sorted, so a test can see that no temporary file was left
// behind.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(utf8FromPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the E that f throws, or "<no error>".
template <typename E> std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.message();
    }
    return "<no error>";
}

// The reason, in the command line's words, that the E that f throws carries, or "<no error>".
template <typename E> std::string reasonOf(const std::function<void()>& f, FileAccess access) {
    try {
        f();
    } catch (const E& e) {
        return fileErrorReason(e.systemError(), access);
    }
    return "<no error>";
}

} // namespace glyphora::test
