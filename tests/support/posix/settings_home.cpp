// The settings live in the registry file under $XDG_CONFIG_HOME; the user's pictures under
// $XDG_DATA_HOME. Both point into the scratch folder.
#include "support/settings_home.h"

#include "support/scoped_env.h"

namespace glyphora::test {

struct ScopedSettingsHome::State {
    ScopedEnv config;
    ScopedEnv data;
};

const char* const ScopedSettingsHome::kUserPictures = "data/glyphora/img/";

ScopedSettingsHome::ScopedSettingsHome(const ScratchDir& dir)
    : state_(new State{{"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                       {"XDG_DATA_HOME", (dir.path() / "data").string()}}) {}

ScopedSettingsHome::~ScopedSettingsHome() = default;

} // namespace glyphora::test
