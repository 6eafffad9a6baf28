// The settings live under HKEY_CURRENT_USER, which the process sees redirected to a scratch key
// of its own, deleted afterwards; the user's pictures under %APPDATA%, pointed into the scratch
// folder.
#include "support/settings_home.h"

#include "core/utf16.h"
#include "support/scoped_env.h"

#include <windows.h>

#include <string>

namespace glyphora::test {
namespace {

std::wstring ScratchKey() {
    return L"Software\\Glyphora tests\\" + std::to_wstring(GetCurrentProcessId());
}

} // namespace

struct ScopedSettingsHome::State {
    ScopedEnv data;
    HKEY key = nullptr;
};

const char* const ScopedSettingsHome::kUserPictures = "data\\Glyphora\\img\\";
const char* const ScopedSettingsHome::kUserAlphabets = "data\\Glyphora\\alphabets\\";

ScopedSettingsHome::ScopedSettingsHome(const ScratchDir& dir)
    : state_(new State{{"APPDATA", (dir.path() / "data").string()}}) {
    RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKey().c_str());
    RegCreateKeyExW(HKEY_CURRENT_USER, ScratchKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &state_->key, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, state_->key);
}

ScopedSettingsHome::~ScopedSettingsHome() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(state_->key);
    RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKey().c_str());
}

} // namespace glyphora::test

namespace glyphora::test {

std::vector<std::string> ScopedSettingsHome::ValueNames(std::string_view key) const {
    std::vector<std::string> names;
    HKEY open = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, toWide(key).c_str(), 0, KEY_QUERY_VALUE, &open) !=
        ERROR_SUCCESS)
        return names;
    // Value names have at most 16,383 characters.
    std::wstring name(16384, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(name.size());
        if (RegEnumValueW(open, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.push_back(fromWide(name.substr(0, length)));
    }
    RegCloseKey(open);
    return names;
}

} // namespace glyphora::test
