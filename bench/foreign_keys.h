// A registry file that other programs share with Glyphora: many keys of their own, each holding
// one short value, about 70 bytes a key, as a desktop's settings file grows over the years.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace glyphora::bench {

inline void writeForeignKeys(const std::filesystem::path& file, int keys) {
    std::filesystem::create_directories(file.parent_path());
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "[HKEY_CURRENT_USER\\Software\\Vendor" + std::to_string(i % 100) + "\\App\\Key" +
                n + "]\n\"Name\"=\"value " + n + "\"\n\n";
    }
    std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

} // namespace glyphora::bench
