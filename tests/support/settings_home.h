// The user's settings kept, for the life of the object, in a place of the test's own that
// starts empty: the window stores its settings when it closes, and no test may see another's
// or the user's (posix/settings_home.cpp: the configuration folders; win32/settings_home.cpp:
// HKEY_CURRENT_USER redirected to a scratch key).
#pragma once

#include "support/scratch_dir.h"

#include <memory>

namespace glyphora::test {

class ScopedSettingsHome {
public:
    // Where the program looks for the user's own pictures, relative to the scratch folder.
    static const char* const kUserPictures;

    explicit ScopedSettingsHome(const ScratchDir& dir);
    ~ScopedSettingsHome();
    ScopedSettingsHome(const ScopedSettingsHome&) = delete;
    ScopedSettingsHome& operator=(const ScopedSettingsHome&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace glyphora::test
