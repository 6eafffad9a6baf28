// The settings store on the real registry. Each test works in a scratch key of its own below
// HKEY_CURRENT_USER\Software, made fresh and deleted with everything in it when the test ends,
// and checks what the registry holds through advapi32 directly: the types and the bytes that
// reg query shows, not what the store reads back.
#include "settings/registry_test_common.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace glyphora::settings {
namespace {

// Test names and value names here are ASCII: one byte per character either way.
std::wstring ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> bytesOf(std::wstring_view text) {
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text)
        bytes.insert(bytes.end(), {std::uint8_t(c), std::uint8_t(c >> 8)});
    return bytes;
}

// REG_SZ data as the registry editor would write the text: UTF-16LE and a terminating null.
Value regSz(std::wstring_view text) {
    return Value{REG_SZ, bytesOf(std::wstring(text) + L'\0')};
}

class ScratchKey : public ::testing::Test {
public:
    ScratchKey() {
        static int count = 0;
        root = "Software\\Glyphora test " + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++count);
        RegDeleteTreeW(HKEY_CURRENT_USER, ascii(root).c_str());
        HKEY made;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ascii(root).c_str(), 0, nullptr, 0, KEY_READ,
                                  nullptr, &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
        registry = Registry(root);
    }
    ~ScratchKey() override {
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, ascii(root).c_str()), ERROR_SUCCESS);
    }

    std::wstring below(std::string_view key) const {
        return ascii(key.empty() ? root : root + "\\" + std::string(key));
    }

    // The value as the registry holds it, read without the store.
    std::optional<Value> raw(std::string_view key, std::wstring_view name) const {
        HKEY opened;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, below(key).c_str(), 0, KEY_QUERY_VALUE, &opened))
            return std::nullopt;
        DWORD type = 0;
        DWORD size = 0;
        std::optional<Value> value;
        const std::wstring name0(name);
        if (!RegQueryValueExW(opened, name0.c_str(), nullptr, &type, nullptr, &size)) {
            value = Value{type, std::vector<std::uint8_t>(size)};
            if (RegQueryValueExW(opened, name0.c_str(), nullptr, &type, value->data.data(), &size))
                value.reset();
        }
        RegCloseKey(opened);
        return value;
    }

    // Names of the key's values, spelled as the registry keeps them.
    std::set<std::wstring> valueNames(std::string_view key) const {
        std::set<std::wstring> names;
        HKEY opened;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, below(key).c_str(), 0, KEY_QUERY_VALUE, &opened))
            return names;
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = 256;
            if (RegEnumValueW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr))
                break;
            names.insert(std::wstring(name, length));
        }
        RegCloseKey(opened);
        return names;
    }

    // Writes a value without the store, in the key, which is created when missing.
    void setRaw(std::string_view key, std::wstring_view name, DWORD type,
                const std::vector<std::uint8_t>& data) const {
        HKEY opened;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, below(key).c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(opened, std::wstring(name).c_str(), 0, type, data.data(),
                                 DWORD(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(opened);
    }

    // A key that lives in memory alone: the registry refuses to keep a lasting key below it.
    void makeVolatile(std::string_view key) const {
        HKEY opened;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, below(key).c_str(), 0, nullptr,
                                  REG_OPTION_VOLATILE, KEY_READ, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(opened);
    }

    // The key, created when missing, with rights that deny this user the given ones and allow
    // every other, deleting the key among them.
    void deny(std::string_view key, DWORD rights) const {
        HKEY opened;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, below(key).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        const std::wstring sddl = L"D:(D;;" + std::to_wstring(rights) + L";;;WD)(A;;KA;;;WD)";
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
        EXPECT_EQ(RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
        LocalFree(descriptor);
        RegCloseKey(opened);
    }

protected:
    std::string root;
    Registry registry;
};

struct TextCase {
    const char* label;
    std::string utf8;
    std::wstring utf16;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowsRegistryText : public ScratchKey, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WindowsRegistryText, IsStoredAsRegSzWithItsNullAndReadBack) {
    const TextCase& c = GetParam();
    registry.writeString(kSection, "txtText_Text", c.utf8);
    EXPECT_EQ(raw(kSection, L"txtText_Text"), regSz(c.utf16));
    EXPECT_EQ(registry.readString(kSection, "txtText_Text"), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowsRegistryText,
    ::testing::Values(TextCase{"Empty", "", L""}, TextCase{"Number", "-2147483643", L"-2147483643"},
                      TextCase{"DefaultText", "TRANSLATOR    BY      TALVEN    DESIGN",
                               L"TRANSLATOR    BY      TALVEN    DESIGN"},
                      TextCase{"Accent", "CAF\xC3\x89 \xC3\xA9", L"CAF\u00C9 \u00E9"},
                      TextCase{"BeyondTheBasicPlane", "A\xF0\x9F\x98\x80Z", L"A\U0001F600Z"}),
    [](const auto& info) { return std::string(info.param.label); });

// Values of other types keep their type and bytes; only a REG_SZ is a string.
TEST_F(ScratchKey, OtherTypesKeepTheirTypeAndAreNoString) {
    registry.write(kSection, "Flags", Value::dword(0x01020304));
    EXPECT_EQ(raw(kSection, L"Flags"), (Value{REG_DWORD, {4, 3, 2, 1}}));
    EXPECT_EQ(registry.read(kSection, "Flags"), Value::dword(0x01020304));
    setRaw(kSection, L"Path", REG_EXPAND_SZ, regSz(L"%HOME%").data);
    EXPECT_EQ(registry.read(kSection, "Path"), (Value{kRegExpandSz, regSz(L"%HOME%").data}));
    for (const char* name : {"Flags", "Path"})
        EXPECT_EQ(registryError([&] { registry.readString(kSection, name); }),
                  "Invalid data type for '" + std::string(name) + "'");
}

// A removal takes the value out, whatever the case of its name; a value that is not there is no
// failure.
TEST_F(ScratchKey, ARemovalTakesTheValueOutAndAMissingOneIsNoFailure) {
    registry.writeString(kSection, "Alphabet", "runes");
    registry.writeString(kSection, "Visible", "0");
    RegistryUpdate removal;
    removal.removeValue(kSection, "ALPHABET");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(registry.commit(removal));
        EXPECT_EQ(valueNames(kSection), std::set<std::wstring>{L"Visible"});
    }
}

// Keys and values are found whatever the case of their names, and a value written again under
// another spelling replaces the first one, which keeps its name as the registry spelled it.
TEST_F(ScratchKey, NamesCompareWithoutRegardToCase) {
    registry.writeString(kSection, "FormVersion", "0");
    registry.writeString("SOFTWARE\\quendra\\KORRIN\\for fun\\GLYPHORA", "FORMVERSION", "1");
    EXPECT_EQ(valueNames(kSection), std::set<std::wstring>{L"FormVersion"});
    EXPECT_EQ(registry.readString("software\\Quendra\\Korrin\\For Fun\\glyphora", "formversion"),
              "1");
    EXPECT_TRUE(registry.keyExists("SOFTWARE\\QUENDRA"));

    // Beyond ASCII, the names reach the registry as UTF-16, which folds their case as well.
    registry.writeString("Caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "summer");
    HKEY opened;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (below("") + L"\\Caf\u00E9").c_str(), 0,
                            KEY_QUERY_VALUE, &opened),
              ERROR_SUCCESS);
    RegCloseKey(opened);
    EXPECT_EQ(registry.readString("CAF\xC3\x89", "\xC3\x89T\xC3\x89"), "summer");
}

// The key paths resolve below the registry's root; "" is HKEY_CURRENT_USER itself, and a
// missing key or value reads as nothing.
TEST_F(ScratchKey, KeysResolveBelowTheRootAndMissingOnesReadAsNothing) {
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registry.read(kSection, "FormVersion"), std::nullopt);
    registry.createKey(kSettingsKey);
    EXPECT_TRUE(registry.keyExists(kSettingsKey));
    EXPECT_FALSE(registry.keyExists(kSection));
    registry.createKey(kSettingsKey, "Glyphora");
    EXPECT_TRUE(registry.keyExists(kSection));
    EXPECT_EQ(registry.read(kSection, "FormVersion"), std::nullopt);
    EXPECT_TRUE(registry.keyExists(""));

    registry.writeString(kSection, "FormVersion", "0");
    EXPECT_EQ(raw(kSection, L"FormVersion"), regSz(L"0"));
    const std::string fromTheTop = root + "\\" + std::string(kSection);
    EXPECT_EQ(Registry().readString(fromTheTop, "FormVersion"), "0");
    EXPECT_EQ(Registry("").readString(fromTheTop, "FormVersion"), "0");
    EXPECT_FALSE(Registry().keyExists(kSection));
}

struct FailureCase {
    const char* label;
    std::function<void(const ScratchKey&)> before; // what the registry holds
    std::function<void(Registry&)> call;
    std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowsRegistryFailure : public ScratchKey,
                               public ::testing::WithParamInterface<FailureCase> {};

// Every failure is the registry's own (or, for a key name over its limit, the one Windows
// gives), reported with the exact message.
TEST_P(WindowsRegistryFailure, ReportsTheMessage) {
    GetParam().before(*this);
    EXPECT_EQ(registryError([&] { GetParam().call(registry); }), GetParam().error);
}

const std::string kLongValueName(16384, 'v');
const std::string kLongKeyName(256, 'k');

void volatileKey(const ScratchKey& k) {
    k.makeVolatile("Volatile");
}

void nothing(const ScratchKey&) {}

// The store at close in a settings section that exists and that this user may not write.
void storeInto(Registry& registry) {
    RegistryUpdate update;
    update.openKey(kSettingsKey);
    update.createKey(kSettingsKey, "Glyphora");
    update.writeString(kSection, "FormVersion", "0");
    registry.commit(update);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WindowsRegistryFailure,
    ::testing::Values(
        FailureCase{"KeyBelowAVolatileKey", volatileKey,
                    [](Registry& r) { r.createKey("Volatile\\Child"); },
                    "Failed to create key Volatile\\Child"},
        FailureCase{"SubKeyBelowAVolatileKey", volatileKey,
                    [](Registry& r) { r.createKey("Volatile", "Child"); },
                    "Failed to create key Child"},
        FailureCase{"KeyNameOverTheLimit", nothing,
                    [](Registry& r) { r.createKey(kSettingsKey, kLongKeyName); },
                    "Failed to create key " + kLongKeyName},
        FailureCase{"ValueInAKeyThatCannotBeCreated", volatileKey,
                    [](Registry& r) { r.writeString("Volatile\\Child", "FormVersion", "0"); },
                    "Failed to set data for 'FormVersion'"},
        FailureCase{"ValueInAKeyThatRefusesWriting",
                    [](const ScratchKey& k) { k.deny(kSection, KEY_SET_VALUE); }, storeInto,
                    "Failed to set data for 'FormVersion'"},
        FailureCase{"ValueNameOverTheLimit", nothing,
                    [](Registry& r) { r.writeString(kSection, kLongValueName, "0"); },
                    "Failed to set data for '" + kLongValueName + "'"},
        FailureCase{"StringOfAnOddLength",
                    [](const ScratchKey& k) {
                        k.setRaw(kSection, L"Odd", REG_SZ, {'a', 0, 'b'});
                    },
                    [](Registry& r) { r.readString(kSection, "Odd"); },
                    "Failed to get data for 'Odd'"},
        FailureCase{"StringWithALoneSurrogate",
                    [](const ScratchKey& k) {
                        k.setRaw(kSection, L"Lone", REG_SZ, {0x3D, 0xD8, 0, 0});
                    },
                    [](Registry& r) { r.readString(kSection, "Lone"); },
                    "Failed to get data for 'Lone'"},
        FailureCase{"ValueTooLargeForSettings",
                    [](const ScratchKey& k) {
                        k.setRaw(kSection, L"Big", REG_BINARY,
                                 std::vector<std::uint8_t>(kMaxValueBytes + 2));
                    },
                    [](Registry& r) { r.read(kSection, "Big"); }, "Failed to get data for 'Big'"},
        FailureCase{"NumberReadAsString",
                    [](const ScratchKey& k) {
                        k.setRaw(kSection, L"Flags", REG_DWORD, {1, 0, 0, 0});
                    },
                    [](Registry& r) { r.readString(kSection, "Flags"); },
                    "Invalid data type for 'Flags'"}),
    [](const auto& info) { return std::string(info.param.label); });

// A whole store at close: the section is created and every value lands as REG_SZ.
TEST_F(ScratchKey, AWholeStoreWritesEveryValue) {
    EXPECT_TRUE(registry.commit(wholeStore("A")));
    EXPECT_EQ(storedSet(registry), "A");
    EXPECT_EQ(valueNames(kSection).size(), kStoreNames.size());
    for (std::string_view name : kStoreNames)
        EXPECT_EQ(raw(kSection, ascii(name)), regSz(L"A " + ascii(name))) << name;
    EXPECT_TRUE(registry.commit(wholeStore("B")));
    EXPECT_EQ(storedSet(registry), "B");
}

// The output of the registry's own tool, reg query, for the key below the scratch key.
std::string regQuery(const std::wstring& key) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return "no pipe";
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring command = L"reg.exe query \"HKEY_CURRENT_USER\\" + key + L"\"";
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(readEnd);
    if (!started)
        return "reg.exe did not start";
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return output;
}

// What a store leaves, as the registry's own tool shows it: every value a REG_SZ with its text.
TEST_F(ScratchKey, RegQueryShowsAStoreAsStrings) {
    ASSERT_TRUE(registry.commit(wholeStore("A")));
    const std::string output = regQuery(below(kSection));
    for (std::string_view name : kStoreNames) {
        const std::string line =
            "    " + std::string(name) + "    REG_SZ    A " + std::string(name);
        EXPECT_NE(output.find(line + "\r\n"), std::string::npos) << line << " in\n" << output;
    }
}

// The changes are made in their order, so the later of two writes of one value wins; the first
// failure ends the update, and the values before it stay written.
TEST_F(ScratchKey, ACommitWritesInOrderAndStopsAtTheFirstFailure) {
    RegistryUpdate update;
    update.openKey(kSettingsKey);
    update.writeString(kSection, "FormVersion", "first");
    update.writeString(kSection, "FormVersion", "second");
    update.writeString(kSection, kLongValueName, "0");
    update.writeString(kSection, "txtText_Text", "after");
    EXPECT_EQ(registryError([&] { registry.commit(update); }),
              "Failed to set data for '" + kLongValueName + "'");
    EXPECT_EQ(raw(kSection, L"FormVersion"), regSz(L"second"));
    EXPECT_EQ(raw(kSection, L"txtText_Text"), std::nullopt);
}

// A settings key that can be neither opened nor created drops the update without a word.
TEST_F(ScratchKey, AnUnopenableKeyDropsTheUpdateWithoutAMessage) {
    makeVolatile("Volatile");
    RegistryUpdate update;
    update.openKey("Volatile\\Child");
    update.writeString("Volatile", "FormVersion", "0");
    bool committed = true;
    EXPECT_EQ(registryError([&] { committed = registry.commit(update); }), "");
    EXPECT_FALSE(committed);
    EXPECT_EQ(raw("Volatile", L"FormVersion"), std::nullopt);
}

// Watches the scratch key and everything below it for any change of names, values or
// attributes.
class ChangeWatch {
public:
    explicit ChangeWatch(const std::wstring& key) {
        RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_NOTIFY, &key_);
        RegNotifyChangeKeyValue(key_, TRUE,
                                REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES |
                                    REG_NOTIFY_CHANGE_LAST_SET,
                                event_, TRUE);
    }
    ~ChangeWatch() {
        RegCloseKey(key_);
        CloseHandle(event_);
    }
    // The registry signals the watch within the call that changes it.
    bool changed() const { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

private:
    HKEY key_ = nullptr;
    HANDLE event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// A restore opens the settings key and reads every value: with the key there, nothing in the
// registry changes. With it missing, the opening creates it, and the watch sees that.
TEST_F(ScratchKey, ARestoreWritesNothing) {
    ASSERT_TRUE(registry.commit(wholeStore("A")));
    {
        const ChangeWatch watch(below(""));
        RegistryUpdate open;
        open.openKey(kSettingsKey);
        EXPECT_TRUE(registry.commit(open));
        EXPECT_EQ(storedSet(registry), "A");
        EXPECT_TRUE(registry.keyExists(kSection));
        EXPECT_FALSE(watch.changed());
    }
    const ChangeWatch watch(below(""));
    RegistryUpdate open;
    open.openKey("Software\\Elsewhere\\");
    EXPECT_TRUE(registry.commit(open));
    EXPECT_TRUE(registry.keyExists("Software\\Elsewhere"));
    EXPECT_TRUE(watch.changed());
}

} // namespace
} // namespace glyphora::settings
