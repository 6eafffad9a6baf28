// The registry file's text: keys and typed values in the notation of Windows registry export
// files, parsed strictly and written back the way the registry editor writes them.
#pragma once

#include "settings/registry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace glyphora::settings {

inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kRootKeyName = "HKEY_CURRENT_USER";

// nullopt when the text is not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::vector<std::uint8_t>> utf8ToUtf16le(std::string_view text);
// nullopt for an odd number of bytes or an unpaired surrogate.
std::optional<std::string> utf16leToUtf8(std::span<const std::uint8_t> bytes);

// Key and value names compare as the registry compares them, without regard to case; only the
// ASCII letters are folded (unicode::asciiEqualIgnoringCase).

// A key path as the file holds it: parts joined by single back slashes, without the root, one
// closing back slash dropped. nullopt for an empty part or a name that the file cannot hold.
std::optional<std::string> normaliseKeyPath(std::string_view key);
// Whether a value name can be written: UTF-8 without line breaks or nulls.
bool isWritableName(std::string_view name);
// Whether the path is one that normaliseKeyPath gives back unchanged.
bool isNormalisedKeyPath(std::string_view path);

struct NamedValue {
    std::string name; // "" is the key's default value, written as @
    Value value;
};

struct RegistryKey {
    std::string path; // below HKEY_CURRENT_USER; "" is the root itself
    std::vector<NamedValue> values;
};

// The keys in file order. Names keep the spelling of whoever wrote them first.
class RegistryDocument {
public:
    RegistryDocument() = default;
    explicit RegistryDocument(std::vector<RegistryKey> keys) : keys_(std::move(keys)) {}

    // A key exists when it is listed or when a key below it is: importing such a file into the
    // registry would create it.
    bool hasKey(std::string_view path) const;
    const Value* find(std::string_view path, std::string_view name) const;
    // Whether the key is listed itself, not only implied by a key below it.
    bool lists(std::string_view path) const { return findKey(path) != nullptr; }

    // Adds the key and its missing parents, each placed after its parent's subtree. `path` must
    // be normalised. True when the key was missing.
    bool ensureKey(std::string_view path);
    // True when the key or the value was missing or the value held other data.
    bool setValue(std::string_view path, std::string_view name, Value value);
    // True when the key held the value, which is then gone.
    bool removeValue(std::string_view path, std::string_view name);

    const std::vector<RegistryKey>& keys() const { return keys_; }

private:
    RegistryKey* findKey(std::string_view path);
    const RegistryKey* findKey(std::string_view path) const;

    std::vector<RegistryKey> keys_;
};

struct ParseError {
    std::size_t line = 0; // 1-based
    std::string what;
};

// A key listed twice, or a value named twice in a key, merges as an import into the registry
// would: the later value wins. Text that starts with the UTF-16LE byte-order mark, as the
// registry editor exports it, is read as UTF-16LE; any other as UTF-8, with or without its mark.
std::variant<RegistryDocument, ParseError> parseRegistryText(std::string_view text);
std::string writeRegistryText(const RegistryDocument& document);

} // namespace glyphora::settings
