// Where the registry is on Windows: the registry itself, below HKEY_CURRENT_USER or a key of
// it. The part of Registry (settings/registry.h) that only this platform has.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace glyphora::settings {

// The most data one value may hold here, read or written: the registry allows more, but a
// settings value this large is not one the program wrote.
inline constexpr std::size_t kMaxValueBytes = 1024 * 1024;

class RegistryPlace {
public:
    // HKEY_CURRENT_USER itself: the program's settings.
    RegistryPlace() = default;
    // Every key path resolves below `root`, a key path below HKEY_CURRENT_USER (UTF-8, as any
    // key path here), so that tests can work in a scratch key of their own. "" is
    // HKEY_CURRENT_USER itself. A root that no key path can name fails every call as a key that
    // cannot be opened.
    explicit RegistryPlace(std::string root);

    const std::string& root() const { return root_; }

protected:
    // The key path below HKEY_CURRENT_USER that `path` (normalised) names below the root.
    std::optional<std::string> fullPath(std::string_view path) const;

    std::string root_;
    bool rootValid_ = true;
};

} // namespace glyphora::settings
