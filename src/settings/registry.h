// The current user's registry, as the settings code sees it: keys and value names that compare
// without regard to case, values that keep their type, and a value that is not a string refused
// as one.
//
// On Windows this is the registry itself, through advapi32 (win32/registry.cpp). Linux has no
// registry; there it is kept in one file in the text format of Windows registry export files
// ("Windows Registry Editor Version 5.00"), with the registry's behaviour where the program
// relies on it, and two running copies never lose each other's values. Every call reads the file
// anew, so that it sees what another copy stored; only the parse of bytes read before is kept,
// since a file of many keys parses far slower than it reads. Every change (one value, or an
// update of many made as one) re-reads it under a lock and replaces the file whole, unless the
// file holds what it would write already.
#pragma once

#include "registry_place.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::settings {

// Value types, numbered as the Windows registry numbers them. Any other number is kept as it is.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;
inline constexpr std::uint32_t kRegQword = 11;

// A value's type and its data as the registry holds them: strings (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) in UTF-16LE with their terminating nulls, numbers little-endian.
struct Value {
    std::uint32_t type = kRegNone;
    std::vector<std::uint8_t> data;

    static Value dword(std::uint32_t number);
    bool operator==(const Value&) const = default;
};

// Changes gathered to be made as one by Registry::commit. Each is checked as it is added and
// throws the message its single counterpart in Registry throws for a name or text that cannot be
// stored; the update then stores nothing.
class RegistryUpdate {
public:
    // Opens the key, creating it when it is missing; a key that exists is only opened, which
    // writes nothing. When even that fails, the whole update is dropped without a message:
    // commit returns false.
    void openKey(std::string_view key);
    // As Registry::createKey(key) and Registry::createKey(parent, subKey).
    void createKey(std::string_view key);
    void createKey(std::string_view parent, std::string_view subKey);
    // As Registry::write and Registry::writeString.
    void write(std::string_view key, std::string_view name, const Value& value);
    void writeString(std::string_view key, std::string_view name, std::string_view text);
    // Removes the value when the key holds it; a missing one is no failure. A removal that the
    // registry refuses fails as a write of that value would: "Failed to set data for '<name>'".
    void removeValue(std::string_view key, std::string_view name);

private:
    friend class Registry;
    struct Change {
        std::string path;                     // normalised
        std::optional<std::string> valueName; // none for a key
        Value value;
        std::optional<std::string> failure; // the message when the store cannot take it
        bool remove = false;                // the value is removed, not written
    };
    std::vector<Change> changes_;
    bool unopenable_ = false; // a key to open that no registry could hold
};

// What a registry is over on this platform (the file on Linux, a root key on Windows), with
// the constructors and the calls of that platform alone: settings/<platform>/registry_place.h.
class Registry : public RegistryPlace {
public:
    using RegistryPlace::RegistryPlace;

    // Key paths lie below HKEY_CURRENT_USER, parts separated by back slashes, such as
    // "Software\\Quendra"; one closing back slash is allowed. "" is HKEY_CURRENT_USER itself.
    // Names hold no nulls or line breaks, on Windows as in the file, so that a set of settings
    // means the same on both: a name that breaks this rule is one no key or value has. On
    // Windows a key name has at most 255 characters, as Windows documents (Wine takes more).

    // False also when the key cannot be read.
    bool keyExists(std::string_view key);

    // Creates the key and its missing parents; an existing key is left as it is.
    // Throws ERegistryException "Failed to create key <key>".
    void createKey(std::string_view key);
    // The same for parent\subKey, as when a key is created below an open one: the message names
    // subKey alone.
    void createKey(std::string_view parent, std::string_view subKey);

    // nullopt when the key or the value is missing.
    // Throws ERegistryException "Failed to get data for '<name>'" when the registry does not
    // deliver the data: the file cannot be read; on Windows, the key exists and cannot be opened
    // for reading, or the data is larger than kMaxValueBytes.
    std::optional<Value> read(std::string_view key, std::string_view name);

    // As read(); a value of another type than REG_SZ throws ERegistryException
    // "Invalid data type for '<name>'". The text comes back in UTF-8; data that is not UTF-16
    // text (an odd number of bytes, an unpaired surrogate) throws "Failed to get data for
    // '<name>'".
    std::optional<std::string> readString(std::string_view key, std::string_view name);

    // Stores the value, replacing one of the same name, and creates the key when it is missing.
    // "" names the key's default value. Throws ERegistryException "Failed to set data for
    // '<name>'" (on Windows also for data larger than kMaxValueBytes).
    void write(std::string_view key, std::string_view name, const Value& value);
    // Stores UTF-8 text as REG_SZ, with its terminating null.
    void writeString(std::string_view key, std::string_view name, std::string_view text);

    // Makes the update's changes in their order. True when the update is stored; false when a
    // key it opens can neither be opened nor created, which ends it without a message; otherwise
    // the ERegistryException of the first change that fails (a key that was missing, or any
    // value). Opening a key that exists writes nothing.
    //
    // In the file: the file is read once under the writers' lock and replaced once, so another
    // copy of the program, or a crash, sees all of the changes or none; when nothing changes,
    // nothing is written, and when the file cannot take the update, nothing of it is stored and
    // the failure is the first change that the file had to take, as a registry that refuses
    // every write fails at the first one.
    //
    // On Windows, one update as far as the registry allows: advapi32 has no transactions. Each
    // key is opened once and the changes are made one by one in their order; the first failure
    // ends the update with its message, and the changes before it stay made. Each single value
    // is replaced whole, so a crash in the middle (or another copy of the program storing at the
    // same time) leaves the values before the point it reached with their new data and the rest
    // with their old data, or missing: a mixture of two stores, never a torn value. The registry
    // writes its hives to disk lazily, so a power cut may also undo values of a completed update.
    bool commit(const RegistryUpdate& update);
};

} // namespace glyphora::settings
