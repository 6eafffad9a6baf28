// The current user's registry itself, through advapi32. Every name crosses the API as UTF-16;
// every key path is opened relative to HKEY_CURRENT_USER.
#include "settings/registry.h"

#include "core/unicode.h"
#include "core/utf16.h"
#include "settings/registry_messages.h"
#include "settings/registry_text.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace glyphora::settings {

namespace {

// The documented limit of one key name. Wine creates longer ones; they are refused here, so that
// a key behaves under Wine as the documentation says it does on Windows.
constexpr std::size_t kMaxKeyNameChars = 255;
// A longer key path is cut short by the API's counted strings (at most 65532 bytes) without a
// word, and another key opened in its place.
constexpr std::size_t kMaxKeyPathChars = 32766;
// Another program may change a value between the read of its size and the read of its data;
// past this many tries the read gives up.
constexpr int kReadAttempts = 4;

bool withinKeyLimits(std::wstring_view path) {
    if (path.size() > kMaxKeyPathChars)
        return false;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        if (end - start > kMaxKeyNameChars)
            return false;
        start = end + 1;
    }
    return true;
}

// The path as the API takes it, below HKEY_CURRENT_USER; nullopt for one no key can have. Key
// paths and value names reach here checked as well-formed UTF-8, so the conversion is exact.
std::optional<std::wstring> apiPath(const std::optional<std::string>& path) {
    if (!path)
        return std::nullopt;
    std::wstring text = toWide(*path);
    if (!withinKeyLimits(text))
        return std::nullopt;
    return text;
}

// An open key, closed with its owner.
class Key {
public:
    Key() = default;
    ~Key() {
        if (handle_)
            RegCloseKey(handle_);
    }
    Key(Key&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Key& operator=(Key&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }

    // An existing key only; nothing is written.
    LONG open(const std::wstring& path, REGSAM access) {
        HKEY handle = nullptr;
        const LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &handle);
        return take(status, handle);
    }
    // The key, created with its missing parents; an existing key is opened as it is.
    LONG create(const std::wstring& path, REGSAM access) {
        HKEY handle = nullptr;
        const LONG status =
            RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            access, nullptr, &handle, nullptr);
        return take(status, handle);
    }
    HKEY get() const { return handle_; }

private:
    // Each Key is opened once: a second open would leak the first handle.
    LONG take(LONG status, HKEY handle) {
        if (status == ERROR_SUCCESS)
            handle_ = handle;
        return status;
    }

    HKEY handle_ = nullptr;
};

// Whether the key is there, whatever it lets this user do with it.
bool exists(const std::wstring& path) {
    Key opened;
    const LONG status = opened.open(path, KEY_QUERY_VALUE);
    return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

// The keys one commit has open for writing, each opened once.
class WritableKeys {
public:
    // nullptr when the key can neither be opened nor created for writing.
    HKEY get(const std::string& path, const std::wstring& apiPath) {
        for (auto& [openPath, key] : keys_)
            if (unicode::asciiEqualIgnoringCase(openPath, path))
                return key.get();
        Key key;
        if (key.create(apiPath, KEY_SET_VALUE | KEY_QUERY_VALUE) != ERROR_SUCCESS)
            return nullptr;
        return keys_.emplace_back(path, std::move(key)).second.get();
    }

private:
    std::vector<std::pair<std::string, Key>> keys_;
};

} // namespace

RegistryPlace::RegistryPlace(std::string root) {
    if (auto normalised = normaliseKeyPath(root))
        root_ = std::move(*normalised);
    else {
        root_ = std::move(root);
        rootValid_ = false;
    }
}

std::optional<std::string> RegistryPlace::fullPath(std::string_view path) const {
    if (!rootValid_)
        return std::nullopt;
    if (root_.empty() || path.empty())
        return root_ + std::string(path);
    return root_ + "\\" + std::string(path);
}

bool Registry::keyExists(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    const auto api = apiPath(path ? fullPath(*path) : std::nullopt);
    Key opened;
    return api && opened.open(*api, KEY_QUERY_VALUE) == ERROR_SUCCESS;
}

std::optional<Value> Registry::read(std::string_view key, std::string_view name) {
    const auto path = normaliseKeyPath(key);
    const auto api = apiPath(path ? fullPath(*path) : std::nullopt);
    if (!api || !isWritableName(name))
        return std::nullopt;
    const std::wstring wideName = toWide(name);
    Key opened;
    if (const LONG status = opened.open(*api, KEY_QUERY_VALUE); status != ERROR_SUCCESS) {
        if (status == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        failedToGet(name);
    }
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LONG status =
            RegQueryValueExW(opened.get(), wideName.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (status != ERROR_SUCCESS || size > kMaxValueBytes)
            failedToGet(name);
        Value value{type, std::vector<std::uint8_t>(size)};
        status = RegQueryValueExW(opened.get(), wideName.c_str(), nullptr, &type, value.data.data(),
                                  &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (status != ERROR_SUCCESS || size > value.data.size())
            failedToGet(name);
        value.type = type;
        value.data.resize(size);
        return value;
    }
    failedToGet(name);
}

bool Registry::commit(const RegistryUpdate& update) {
    if (update.unopenable_)
        return false;
    WritableKeys keys;
    for (const RegistryUpdate::Change& change : update.changes_) {
        const auto api = apiPath(fullPath(change.path));
        if (!change.valueName && !change.failure) {
            // Opening a key: the restore opens the settings key this way, and must leave the
            // registry as it found it.
            Key opened;
            if (api && opened.open(*api, KEY_QUERY_VALUE) == ERROR_SUCCESS)
                continue;
            if (!api || !keys.get(change.path, *api))
                return false;
            continue;
        }
        HKEY key = api ? keys.get(change.path, *api) : nullptr;
        // A key that exists but refuses writing was not to be created: what fails is the first
        // value written to it, under that value's message.
        if (!key && !change.valueName && api && exists(*api))
            continue;
        if (key && change.remove) {
            const LSTATUS status = RegDeleteValueW(key, toWide(*change.valueName).c_str());
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
                key = nullptr;
        } else if (key && change.valueName) {
            const std::wstring name = toWide(*change.valueName);
            const std::vector<std::uint8_t>& data = change.value.data;
            if (data.size() > kMaxValueBytes ||
                RegSetValueExW(key, name.c_str(), 0, change.value.type, data.data(),
                               DWORD(data.size())) != ERROR_SUCCESS)
                key = nullptr;
        }
        if (!key)
            throw ERegistryException(*change.failure);
    }
    return true;
}

} // namespace glyphora::settings
