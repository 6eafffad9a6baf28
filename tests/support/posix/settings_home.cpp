// The settings live in the registry file under $XDG_CONFIG_HOME; the user's pictures under
// $XDG_DATA_HOME. Both point into the scratch folder.
#include "support/settings_home.h"

#include "core/unicode.h"
#include "settings/registry.h"
#include "settings/registry_text.h"
#include "support/scoped_env.h"

#include <fstream>
#include <iterator>

namespace glyphora::test {

// Each member restores its variable when destroyed, so deleting the State undoes both
// redirections.
struct ScopedSettingsHome::State {
    ScopedEnv config;
    ScopedEnv data;
};

// The leading "data/" must match the folder the constructor gives XDG_DATA_HOME.
const char* const ScopedSettingsHome::kUserPictures = "data/glyphora/img/";
const char* const ScopedSettingsHome::kUserAlphabets = "data/glyphora/alphabets/";

// Only the variables are set here; neither folder is created.
ScopedSettingsHome::ScopedSettingsHome(const ScratchDir& dir)
    : state_(new State{{"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                       {"XDG_DATA_HOME", (dir.path() / "data").string()}}) {}

// Defined here because unique_ptr can delete a State only where the type is complete.
ScopedSettingsHome::~ScopedSettingsHome() = default;

// Reads the registry file afresh on each call, so it sees what has been written to disk by then. A
// text that does not parse yields no names, and key paths match regardless of ASCII case.
std::vector<std::string> ScopedSettingsHome::ValueNames(std::string_view key) const {
    std::ifstream in(settings::Registry::defaultPath(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> names;
    const auto parsed = settings::parseRegistryText(text);
    if (const auto* document = std::get_if<settings::RegistryDocument>(&parsed))
        for (const auto& stored : document->keys())
            if (unicode::asciiEqualIgnoringCase(stored.path, key))
                for (const auto& value : stored.values)
                    names.push_back(value.name);
    return names;
}

} // namespace glyphora::test
