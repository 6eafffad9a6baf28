// The settings live under HKEY_CURRENT_USER, which the process sees redirected to a scratch key
// of its own, deleted afterwards; the user's pictures under %APPDATA%, pointed into the scratch
// folder.
#include "support/settings_home.h"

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
