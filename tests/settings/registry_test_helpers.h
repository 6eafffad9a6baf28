// Helpers shared by the tests of the registry file.
#pragma once

#include "settings/registry_test_common.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::settings {

namespace fs = std::filesystem;

inline const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
inline const std::string kSectionLines =
    "[HKEY_CURRENT_USER\\Software]\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quendra]\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin]\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For Fun]\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For Fun\\Glyphora]\n";

inline std::string readText(const fs::path& path) {
    const auto bytes = test::readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Files in the folder other than the registry file and its lock.
inline std::set<std::string> strayFiles(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "registry.reg" && name != "registry.reg.lock")
            names.insert(name);
    }
    return names;
}

// A scratch folder with the registry file's place in it; nothing there yet.
class RegistryFile : public ::testing::Test {
protected:
    test::ScratchDir dir;
    fs::path file = dir.path() / "glyphora" / "registry.reg";
};

// Runs write(k) for k from 0 to count - 1 in processes of their own, all let go at the same
// moment; each child's exit status is 0 when its write returned true. Fails the test when a
// writer failed.
inline void writeAllAtOnce(int count, const std::function<bool(int)>& write) {
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> writers;
    for (int k = 0; k < count; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char go;
            while (::read(gate[0], &go, 1) < 0 && errno == EINTR) {
            }
            ::_exit(write(k) ? 0 : 1);
        }
        writers.push_back(pid);
    }
    // Closing the gate's write end lets all writers go at once.
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
}

} // namespace glyphora::settings
