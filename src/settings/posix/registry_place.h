// Where the registry is kept on Linux, which has none: one file in the text format of Windows
// registry export files. The part of Registry (settings/registry.h) that only this platform has.
#pragma once

#include "core/file_replace.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace glyphora::settings {

// A registry file that could not be parsed and was moved aside; the program goes on as if it had
// no stored settings.
struct BrokenFile {
    std::filesystem::path keptAs;
    std::size_t line = 0; // 1-based line of the first fault, 0 when the file as a whole is refused
    std::string reason;
};

// Lets tests break a write of the file where a crash or a full disk would.
using WriteSeam = ReplaceSeam;

class RegistryPlace {
public:
    // $XDG_CONFIG_HOME/glyphora/registry.reg, or ~/.config/glyphora/registry.reg.
    static std::filesystem::path defaultPath();

    // The current user's registry: the file at defaultPath().
    RegistryPlace();
    explicit RegistryPlace(std::filesystem::path file, WriteSeam seam = {});

    const std::filesystem::path& file() const { return file_; }

    // Called each time this object finds the file unparseable and keeps it under a new name,
    // from within the call that found it, once the file is no longer locked. Unless told
    // otherwise, the registry says so in one line on standard error, naming the kept file.
    void setBrokenFileHandler(std::function<void(const BrokenFile&)> handler);

protected:
    struct Loaded;
    Loaded load(bool locked);
    Loaded loadForReading();
    void reportKept(Loaded& loaded);
    void sayCannotKeep(const std::string& why);

    std::filesystem::path file_;
    WriteSeam seam_;
    std::function<void(const BrokenFile&)> onBrokenFile_;
    bool saidCannotKeep_ = false;
};

} // namespace glyphora::settings
