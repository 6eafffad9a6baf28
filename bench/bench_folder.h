// A fresh folder for one benchmark, removed with everything in it at the end. It is made in the
// current folder unless told otherwise, so that a benchmark of durable writes measures the disk
// it is run from.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace glyphora::bench {

class BenchFolder {
public:
    explicit BenchFolder(const std::filesystem::path& parent = std::filesystem::current_path()) {
        std::string pattern = (parent / "glyphora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed in " + parent.string());
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace glyphora::bench
