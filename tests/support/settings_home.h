// The user's settings kept, for the life of the object, in a place of the test's own that
// starts empty: the window stores its settings when it closes, and no test may see another's
// or the user's (posix/settings_home.cpp: the configuration folders; win32/settings_home.cpp:
// HKEY_CURRENT_USER redirected to a scratch key).
#pragma once

#include "support/scratch_dir.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::test {

class ScopedSettingsHome {
public:
    // Where the program looks for the user's own pictures, relative to the scratch folder.
    static const char* const kUserPictures;
    // Where the program looks for the named alphabets, relative to the scratch folder.
    static const char* const kUserAlphabets;

    explicit ScopedSettingsHome(const ScratchDir& dir);
    ~ScopedSettingsHome();
    ScopedSettingsHome(const ScopedSettingsHome&) = delete;
    ScopedSettingsHome& operator=(const ScopedSettingsHome&) = delete;

    // The names of the values that key (below HKEY_CURRENT_USER) holds, in the order the
    // platform lists them; none when the key is missing. The settings code itself never lists
    // values: only the tests ask which the window stored.
    std::vector<std::string> ValueNames(std::string_view key) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace glyphora::test
