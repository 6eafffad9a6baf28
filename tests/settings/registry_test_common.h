// Helpers shared by the tests of the registry, whichever store is behind it.
#pragma once

#include "core/errors.h"
#include "settings/registry.h"
#include "settings/registry_text.h"
#include "support/settings_names.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::settings {

using test::kSection;
using test::kSettingsKey;

// The data of a REG_SZ value that holds text.
inline std::vector<std::uint8_t> utf16z(std::string_view text) {
    auto bytes = *utf8ToUtf16le(text);
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The exception's message, or "" when the call did not throw ERegistryException.
template <class Call> std::string registryError(Call&& call) {
    try {
        call();
    } catch (const ERegistryException& e) {
        return e.message();
    }
    return "";
}

// The values of a store at close, in the order it writes them.
inline constexpr std::array<std::string_view, 12> kStoreNames = {"FormVersion",
                                                                 "Flags",
                                                                 "ShowCmd",
                                                                 "PixelsPerInch",
                                                                 "MinMaxPos(800x600)",
                                                                 "MinMaxPos",
                                                                 "NormPos(800x600)",
                                                                 "NormPos",
                                                                 "ActiveControl",
                                                                 "Visible",
                                                                 "sbTranslation_Color",
                                                                 "txtText_Text"};

// A whole store at close in which every value names the set it belongs to.
inline RegistryUpdate wholeStore(const std::string& set) {
    RegistryUpdate update;
    update.openKey(kSettingsKey);
    update.createKey(kSettingsKey, "Glyphora");
    for (std::string_view name : kStoreNames)
        update.writeString(kSection, name, set + " " + std::string(name));
    return update;
}

// The set whose twelve values the section holds, or "mixed" when it holds anything else.
inline std::string storedSet(Registry registry) {
    std::optional<std::string> set;
    for (std::string_view name : kStoreNames) {
        const auto text = registry.readString(kSection, name);
        if (!text || !text->ends_with(" " + std::string(name)))
            return "mixed";
        const std::string owner = text->substr(0, text->size() - name.size() - 1);
        if (set && *set != owner)
            return "mixed";
        set = owner;
    }
    return *set;
}

} // namespace glyphora::settings
