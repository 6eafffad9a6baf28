/*
 * Turns single creates and writes into updates of one change, so that they reach the store by the
 * same route as a larger update. Adding a change checks it, normalises its key path and queues it
 * with the message to throw should the store refuse it; nothing is stored before commit. Reading
 * goes the other way: readString takes the raw value from read and checks its type before
 * decoding.
 */
#include "settings/registry.h"

#include "settings/registry_messages.h"
#include "settings/registry_text.h"

#include <span>

namespace glyphora::settings {

Value Value::dword(std::uint32_t number) {
    // Lowest byte first: 0x12345678 is held as 78 56 34 12.
    return Value{kRegDword,
                 {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16),
                  std::uint8_t(number >> 24)}};
}

void Registry::createKey(std::string_view key) {
    RegistryUpdate update;
    update.createKey(key);
    // The result can be ignored: commit returns false only for a key added by openKey, and other
    // failures throw.
    commit(update);
}

void Registry::createKey(std::string_view parent, std::string_view subKey) {
    RegistryUpdate update;
    update.createKey(parent, subKey);
    commit(update);
}

std::optional<std::string> Registry::readString(std::string_view key, std::string_view name) {
    const auto value = read(key, name);
    if (!value)
        return std::nullopt;
    if (value->type != kRegSz)
        invalidDataType(name);
    std::span<const std::uint8_t> data(value->data);
    // Takes off one terminator at most, so "A" held as 41 00 00 00 leaves 41 00; data without one
    // is decoded whole.
    if (data.size() >= 2 && data[data.size() - 2] == 0 && data[data.size() - 1] == 0)
        data = data.first(data.size() - 2);
    auto text = utf16leToUtf8(data);
    if (!text)
        failedToGet(name);
    return text;
}

void Registry::write(std::string_view key, std::string_view name, const Value& value) {
    RegistryUpdate update;
    update.write(key, name, value);
    commit(update);
}

void Registry::writeString(std::string_view key, std::string_view name, std::string_view text) {
    RegistryUpdate update;
    update.writeString(key, name, text);
    commit(update);
}

void RegistryUpdate::openKey(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    // Only noted here, since commit reports it by returning false; the changes queued below carry
    // no failure message for the same reason.
    if (!path)
        unopenable_ = true;
    else
        changes_.push_back(Change{*path, std::nullopt, {}, std::nullopt, false});
}

void RegistryUpdate::createKey(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    if (!path)
        throw ERegistryException(failedToCreateMessage(key));
    changes_.push_back(Change{*path, std::nullopt, {}, failedToCreateMessage(key), false});
}

void RegistryUpdate::createKey(std::string_view parent, std::string_view subKey) {
    const auto parentPath = normaliseKeyPath(parent);
    const auto subPath = normaliseKeyPath(subKey);
    // An empty subKey would name the parent itself, so it is refused.
    if (!parentPath || !subPath || subPath->empty())
        throw ERegistryException(failedToCreateMessage(subKey));
    // An empty parent adds no separator: "" and "Quendra" give "Quendra", not "\Quendra".
    changes_.push_back(Change{parentPath->empty() ? *subPath : *parentPath + "\\" + *subPath,
                              std::nullopt,
                              {},
                              failedToCreateMessage(subKey),
                              false});
}

void RegistryUpdate::write(std::string_view key, std::string_view name, const Value& value) {
    const auto path = normaliseKeyPath(key);
    if (!path || !isWritableName(name))
        failedToSet(name);
    changes_.push_back(Change{*path, std::string(name), value, failedToSetMessage(name), false});
}

void RegistryUpdate::removeValue(std::string_view key, std::string_view name) {
    const auto path = normaliseKeyPath(key);
    if (!path || !isWritableName(name))
        failedToSet(name);
    // The closing true marks a removal, so the empty Value is not data to store.
    changes_.push_back(Change{*path, std::string(name), {}, failedToSetMessage(name), true});
}

void RegistryUpdate::writeString(std::string_view key, std::string_view name,
                                 std::string_view text) {
    auto data = utf8ToUtf16le(text);
    if (!data)
        failedToSet(name);
    // Even empty text is stored as two zero bytes, which readString takes off again.
    data->insert(data->end(), {0, 0});
    write(key, name, Value{kRegSz, std::move(*data)});
}

} // namespace glyphora::settings
