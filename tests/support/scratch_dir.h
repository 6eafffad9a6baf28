// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glyphora::test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() as UTF-8 with a closing separator, the form folder paths take in the program.
    std::string folder() const;

    // Lets other users look into the folder (not write to it), for checks run with an
    // ordinary user's rights.
    void letOthersIn() const;

    // Writes bytes to name (UTF-8) inside the folder, creating subfolders as needed.
    std::filesystem::path write(const std::string& name,
                                const std::vector<std::uint8_t>& bytes) const;
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

} // namespace glyphora::test
