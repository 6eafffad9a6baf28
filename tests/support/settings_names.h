// Where the main window keeps its settings in the registry.
#pragma once

#include <string_view>

namespace glyphora::test {

inline constexpr std::string_view kSettingsKey = "Software\\Quendra\\Korrin\\For Fun\\";
inline constexpr std::string_view kSection = "Software\\Quendra\\Korrin\\For Fun\\Glyphora";

} // namespace glyphora::test
