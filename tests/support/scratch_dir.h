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
    // path() as a string with a closing slash, the form folder paths take in the program.
    std::string folder() const { return path_.string() + "/"; }

    // Lets other users look into the folder (not write to it), for checks run with an
    // ordinary user's rights.
    void letOthersIn() const;

    // Writes bytes to name inside the folder, creating subfolders as needed.
    std::filesystem::path write(const std::string& name,
                                const std::vector<std::uint8_t>& bytes) const;
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

} // namespace glyphora::test
