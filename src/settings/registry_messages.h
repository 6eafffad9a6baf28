// The registry's messages, the same whichever store is behind it.
#pragma once

#include "core/errors.h"

#include <string>
#include <string_view>

namespace glyphora::settings {

inline std::string quotedName(std::string_view name) {
    return "'" + std::string(name) + "'";
}

inline std::string failedToSetMessage(std::string_view name) {
    return "Failed to set data for " + quotedName(name);
}

inline std::string failedToCreateMessage(std::string_view key) {
    return "Failed to create key " + std::string(key);
}

// A store that waited its time for another running copy of the program to finish storing.
inline std::string heldElsewhereMessage() {
    return "Another copy of Glyphora is storing its settings: this window's settings were not "
           "stored";
}

[[noreturn]] inline void failedToSet(std::string_view name) {
    throw ERegistryException(failedToSetMessage(name));
}

[[noreturn]] inline void failedToGet(std::string_view name) {
    throw ERegistryException("Failed to get data for " + quotedName(name));
}

[[noreturn]] inline void invalidDataType(std::string_view name) {
    throw EInvalidDataType("Invalid data type for " + quotedName(name));
}

} // namespace glyphora::settings
