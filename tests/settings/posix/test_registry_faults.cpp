// The registry file when things go wrong: a broken file, a folder or file that cannot be
// written, a full disk, two copies writing at once.
#include "settings/registry_file.h"
#include "settings/registry_messages.h"
#include "settings/registry_test_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>

namespace glyphora::settings {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A settings file as a store at close leaves it.
const std::string kStoredFile = kHeader + kSectionLines +
                                "\"FormVersion\"=\"0\"\n"
                                "\"txtText_Text\"=\"TRANSLATOR    BY      TALVEN    DESIGN\"\n\n";

// Whether another process could take the writers' lock now.
bool lockIsFree(const fs::path& file) {
    const int fd = ::open(lockPathFor(file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

struct BrokenCase {
    const char* label;
    Bytes bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.label;
}

Bytes tooLarge() {
    Bytes bytes = bytesOf(kStoredFile);
    bytes.resize(kMaxRegistryFileBytes + 1, '\n');
    return bytes;
}

class RegistryBrokenFile : public RegistryFile, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void SetUp() override { dir.write("glyphora/registry.reg", GetParam().bytes); }

    std::vector<BrokenFile> kept;
    bool lockedDuringReport = false;
    Registry registryReporting() {
        Registry registry(file);
        registry.setBrokenFileHandler([this](const BrokenFile& b) {
            kept.push_back(b);
            lockedDuringReport = !lockIsFree(file);
        });
        return registry;
    }

    // Kept once beside the file under a new name, byte for byte, and reported with the lock let
    // go, so other copies of the program are not held up while the user reads of it.
    void expectKeptAside() {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_FALSE(lockedDuringReport);
        EXPECT_EQ(kept[0].keptAs.parent_path(), file.parent_path());
        EXPECT_TRUE(kept[0].keptAs.filename().string().starts_with("registry.reg.broken-"))
            << kept[0].keptAs;
        EXPECT_FALSE(kept[0].reason.empty());
        EXPECT_EQ(test::readFileBytes(kept[0].keptAs), GetParam().bytes);
    }
};

// Found by the reads of a restore: the registry acts as if nothing were stored, and the store
// that follows makes a fresh file with nothing of the broken one in it.
TEST_P(RegistryBrokenFile, FoundByReadingIsKeptAsideAndTheRegistryActsEmpty) {
    Registry registry = registryReporting();
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), std::nullopt);
    expectKeptAside();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    registry.createKey(kSettingsKey);
    registry.writeString(kSection, "FormVersion", "0");
    EXPECT_EQ(readText(file), kHeader + kSectionLines + "\"FormVersion\"=\"0\"\n\n");
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::readFileBytes(kept[0].keptAs), GetParam().bytes);
    EXPECT_EQ(strayFiles(file.parent_path()),
              std::set<std::string>{kept[0].keptAs.filename().string()});
}

TEST_P(RegistryBrokenFile, FoundByWritingIsKeptAsideBeforeTheWrite) {
    Registry registry = registryReporting();
    registry.writeString(kSection, "Visible", "1");
    expectKeptAside();
    EXPECT_EQ(readText(file), kHeader + kSectionLines + "\"Visible\"=\"1\"\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegistryBrokenFile,
    ::testing::Values(
        BrokenCase{"Empty", {}},
        BrokenCase{"TornInAValue", bytesOf(kStoredFile.substr(0, kStoredFile.size() - 12))},
        BrokenCase{"TornInTheHeader", bytesOf(kStoredFile.substr(0, 20))},
        BrokenCase{"TornInAKeyLine", bytesOf(kStoredFile.substr(0, kHeader.size() + 20))},
        BrokenCase{"OtherFirstLine", bytesOf("REGEDIT4\n\n" + kStoredFile.substr(kHeader.size()))},
        BrokenCase{"GarbageLine", bytesOf(kStoredFile + "FormVersion=0\n")},
        BrokenCase{"BadEscape", bytesOf(kHeader + kSectionLines + "\"txtText_Text\"=\"A\\B\"\n")},
        BrokenCase{"BadHex", bytesOf(kHeader + kSectionLines + "\"Flags\"=hex:0,1\n")},
        BrokenCase{"Utf16WithAnotherFirstLine",
                   {0xFF, 0xFE, 'W', 0, 'i', 0, 'n', 0, '\r', 0, '\n', 0}},
        BrokenCase{"Utf16OddLength", {0xFF, 0xFE, 'W', 0, 'i'}},
        BrokenCase{"Utf16LoneSurrogate", {0xFF, 0xFE, 0x00, 0xD8, 'W', 0}},
        BrokenCase{"Noise", {0x00, 0x9F, 0x42, 0xFF, 0x0A, 0x00, 0x5B, 0x0D}},
        BrokenCase{"TooLarge", tooLarge()}),
    [](const auto& info) { return std::string(info.param.label); });

std::string keptStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "registry.reg.broken-%Y%m%d-%H%M%S", &local);
    return stamp;
}

// A kept file is never replaced: not by another kept in the same second, nor by a later one.
// The store never writes a file that the next start would refuse as too large: a change that
// would take it past the limit fails as a full disk does, and the file stays readable.
TEST_F(RegistryFile, AChangePastTheSizeLimitIsRefusedAndTheFileStaysReadable) {
    const std::string big(kMaxRegistryFileBytes - 4096, 'A');
    Registry(file).writeString(kSection, "Big", big);
    const Bytes before = test::readFileBytes(file);
    EXPECT_EQ(registryError(
                  [&] { Registry(file).writeString(kSection, "More", std::string(8192, 'B')); }),
              "Failed to set data for 'More'");
    EXPECT_EQ(test::readFileBytes(file), before);
    EXPECT_EQ(Registry(file).readString(kSection, "Big"), big);
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

// Another copy of the program holding the writers' lock delays no read and no update that
// changes nothing (a start opening its key); a store waits for it a few seconds at most, then
// says so and writes nothing.
TEST_F(RegistryFile, AHeldLockDelaysNoStartAndAStoreGivesUpWithAMessage) {
    Registry(file).writeString(kSection, "FormVersion", "0");
    const Bytes before = test::readFileBytes(file);
    const int holder = ::open(lockPathFor(file).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    Registry registry(file);
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), "0");
    RegistryUpdate opening;
    opening.openKey(kSection);
    EXPECT_TRUE(registry.commit(opening));
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "FormVersion", "1"); }),
              heldElsewhereMessage());
    EXPECT_EQ(test::readFileBytes(file), before);

    ::close(holder);
    registry.writeString(kSection, "FormVersion", "1");
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), "1");
}

TEST_F(RegistryFile, KeptFilesNeverReplaceEarlierOnes) {
    const std::time_t now = std::time(nullptr);
    const std::vector<std::string> taken = {keptStamp(now), keptStamp(now + 1)};
    for (const std::string& name : taken)
        dir.write("glyphora/" + name, "earlier " + name);
    std::vector<fs::path> kept;
    Registry registry(file);
    registry.setBrokenFileHandler([&](const BrokenFile& b) { kept.push_back(b.keptAs); });
    for (const char* broken : {"first broken", "second broken"}) {
        dir.write("glyphora/registry.reg", broken);
        EXPECT_FALSE(registry.keyExists(kSection));
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(readText(kept.back()), broken);
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
    for (const std::string& name : taken)
        EXPECT_EQ(readText(file.parent_path() / name), "earlier " + name);
}

// registry.reg is a folder: it cannot be read, so nothing is read from it or written over it.
TEST_F(RegistryFile, FileThatCannotBeReadGivesTheMessages) {
    fs::create_directories(file);
    Registry registry(file);
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registryError([&] { registry.readString(kSection, "FormVersion"); }),
              "Failed to get data for 'FormVersion'");
    EXPECT_EQ(registryError([&] { registry.read(kSection, "Flags"); }),
              "Failed to get data for 'Flags'");
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "FormVersion", "0"); }),
              "Failed to set data for 'FormVersion'");
    EXPECT_EQ(registryError([&] { registry.createKey(kSettingsKey, "Glyphora"); }),
              "Failed to create key Glyphora");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

// Tests change the two variables that place the file and put them back afterwards.
class RegistryEnvironment : public RegistryFile {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("HOME");
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

struct PathCase {
    const char* label;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected; // "" for the user's home folder in the password database
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryDefaultPath : public RegistryEnvironment,
                            public ::testing::WithParamInterface<PathCase> {};

TEST_P(RegistryDefaultPath, FollowsTheXdgRules) {
    set("XDG_CONFIG_HOME", GetParam().xdg);
    set("HOME", GetParam().home);
    std::string expected = GetParam().expected;
    if (expected.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        ASSERT_NE(user, nullptr);
        expected = std::string(user->pw_dir) + "/.config/glyphora/registry.reg";
    }
    EXPECT_EQ(Registry::defaultPath(), fs::path(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, RegistryDefaultPath,
    ::testing::Values(
        PathCase{"XdgSet", "/cfg", "/home/u", "/cfg/glyphora/registry.reg"},
        PathCase{"XdgEmpty", "", "/home/u", "/home/u/.config/glyphora/registry.reg"},
        PathCase{"XdgUnset", std::nullopt, "/home/u", "/home/u/.config/glyphora/registry.reg"},
        PathCase{"XdgRelative", "cfg", "/home/u", "/home/u/.config/glyphora/registry.reg"},
        PathCase{"HomeUnset", std::nullopt, std::nullopt, ""},
        PathCase{"HomeEmpty", std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The first store makes the missing folders, private to the user.
TEST_F(RegistryEnvironment, FirstWriteCreatesTheFolders) {
    set("XDG_CONFIG_HOME", (dir.path() / "new" / "config").string());
    Registry registry(Registry::defaultPath());
    registry.writeString(kSection, "FormVersion", "0");
    EXPECT_EQ(registry.file(), dir.path() / "new" / "config" / "glyphora" / "registry.reg");
    EXPECT_EQ(readText(registry.file()), kHeader + kSectionLines + "\"FormVersion\"=\"0\"\n\n");
    for (const fs::path& folder : {dir.path() / "new" / "config", registry.file().parent_path()})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The configuration folder is a file, so the registry's folder cannot be made, even by root.
TEST_F(RegistryEnvironment, FolderThatCannotBeMadeGivesTheMessages) {
    const fs::path notAFolder = dir.write("config", "a file");
    set("XDG_CONFIG_HOME", notAFolder.string());
    Registry registry(Registry::defaultPath());
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), std::nullopt);
    EXPECT_EQ(registryError([&] { registry.createKey(kSettingsKey); }),
              "Failed to create key " + std::string(kSettingsKey));
    EXPECT_EQ(registryError([&] { registry.createKey(kSettingsKey, "Glyphora"); }),
              "Failed to create key Glyphora");
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "FormVersion", "0"); }),
              "Failed to set data for 'FormVersion'");
    EXPECT_EQ(registryError([&] { registry.write(kSection, "Flags", Value::dword(0)); }),
              "Failed to set data for 'Flags'");
    EXPECT_EQ(readText(notAFolder), "a file");
}

// Settings that can never be stored are said once, in one line on standard error, as a broken
// file is: the window's store drops an update whose key cannot be opened without a message box.
TEST_F(RegistryEnvironment, SettingsThatCannotBeKeptAreSaidOnceOnStandardError) {
    const fs::path notAFolder = dir.write("config", "a file");
    const fs::path tooLong = dir.path() / std::string(300, 'x');
    const std::pair<fs::path, std::string> cases[] = {
        {notAFolder, "Not a directory"},
        {tooLong, "File name too long"},
    };
    for (const auto& [config, reason] : cases) {
        SCOPED_TRACE(reason);
        set("XDG_CONFIG_HOME", config.string());
        const fs::path said = dir.path() / "stderr.txt";
        std::fflush(stderr);
        const int savedStderr = ::dup(STDERR_FILENO);
        const int capture = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(capture, 0);
        ::dup2(capture, STDERR_FILENO);
        ::close(capture);
        Registry registry(Registry::defaultPath());
        RegistryUpdate store;
        store.openKey(kSettingsKey);
        for (int close = 0; close < 2; ++close)
            EXPECT_FALSE(registry.commit(store));
        std::fflush(stderr);
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        EXPECT_EQ(readText(said), "glyphora: the settings cannot be kept: " +
                                      (config / "glyphora" / "registry.reg").string() + ": " +
                                      reason + "\n");
    }
}

// Stand-ins for write(2), each keeping count of its calls.
struct WriteCase {
    const char* label;
    std::function<ssize_t(int fd, const void* data, std::size_t size, int call)> write;
    bool succeeds;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryShortWrites : public RegistryFile, public ::testing::WithParamInterface<WriteCase> {};

// The disk takes less than asked, or nothing: a write completes or fails whole, leaving the
// old file and no temporary file.
TEST_P(RegistryShortWrites, CompleteOrLeaveTheOldFile) {
    Registry(file).writeString(kSection, "FormVersion", "0");
    const Bytes before = test::readFileBytes(file);
    int calls = 0;
    Registry registry(file, WriteSeam{[&](int fd, const void* data, std::size_t size) {
                                          return GetParam().write(fd, data, size, calls++);
                                      },
                                      {}});
    const std::string text(3000, 'A');
    const std::string setError =
        registryError([&] { registry.writeString(kSection, "txtText_Text", text); });
    const std::string keyError = registryError([&] { registry.createKey(kSection, "Other"); });
    if (GetParam().succeeds) {
        EXPECT_EQ(setError, "");
        EXPECT_EQ(keyError, "");
        EXPECT_EQ(Registry(file).readString(kSection, "txtText_Text"), text);
        EXPECT_TRUE(Registry(file).keyExists(std::string(kSection) + "\\Other"));
    } else {
        EXPECT_EQ(setError, "Failed to set data for 'txtText_Text'");
        EXPECT_EQ(keyError, "Failed to create key Other");
        EXPECT_EQ(test::readFileBytes(file), before);
    }
    EXPECT_GT(calls, 0);
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

ssize_t failWith(int error) {
    errno = error;
    return -1;
}

INSTANTIATE_TEST_SUITE_P(
    Disks, RegistryShortWrites,
    ::testing::Values(
        WriteCase{"OneByteAtATime",
                  [](int fd, const void* data, std::size_t, int) { return ::write(fd, data, 1); },
                  true},
        WriteCase{"InterruptedFirst",
                  [](int fd, const void* data, std::size_t size, int call) {
                      return call == 0 ? failWith(EINTR) : ::write(fd, data, size);
                  },
                  true},
        WriteCase{"FullAfterSomeBytes",
                  [](int fd, const void* data, std::size_t size, int call) {
                      return call == 0 ? ::write(fd, data, std::min<std::size_t>(size, 100))
                                       : failWith(ENOSPC);
                  },
                  false},
        WriteCase{"FullAtOnce", [](int, const void*, std::size_t, int) { return failWith(ENOSPC); },
                  false},
        WriteCase{"InputOutputError",
                  [](int, const void*, std::size_t, int) { return failWith(EIO); }, false},
        WriteCase{"NothingTaken", [](int, const void*, std::size_t, int) { return ssize_t(0); },
                  false}),
    [](const auto& info) { return std::string(info.param.label); });

// Two running copies store many values at the same moment; the lock serialises their
// read-change-replace cycles, so every value of both is in the file at the end.
TEST_F(RegistryFile, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWriters = 2;
    constexpr int kValuesEach = 200;
    const auto name = [](int writer, int i) {
        return "W" + std::to_string(writer) + "_" + std::to_string(i);
    };
    writeAllAtOnce(kWriters, [&](int writer) {
        int failures = 0;
        Registry registry(file);
        for (int i = 0; i < kValuesEach; ++i) {
            try {
                registry.writeString(kSection, name(writer, i), std::to_string(i * 7));
            } catch (const ERegistryException&) {
                ++failures;
            }
        }
        return failures == 0;
    });
    Registry registry(file);
    int found = 0;
    for (int writer = 0; writer < kWriters; ++writer)
        for (int i = 0; i < kValuesEach; ++i)
            found += registry.readString(kSection, name(writer, i)) == std::to_string(i * 7);
    EXPECT_EQ(found, kWriters * kValuesEach);
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

// A real small disk: a tmpfs of 64 KiB mounted in the scratch folder. Mounting needs privileges
// that a developer's machine may not give; the tests skip there, and the short-write cases
// above cover the same paths through the seam.
class RegistryOnSmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
    }
    // Fills the disk to its last byte with a file beside the registry's folder.
    void fill() {
        const fs::path filler = disk / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'F');
        std::size_t chunk = block.size();
        while (chunk > 0)
            if (::write(fd, block.data(), chunk) <= 0)
                chunk /= 2;
        ::close(fd);
    }

    test::ScratchDir dir;
    fs::path disk = dir.path() / "disk";
    fs::path file = disk / "glyphora" / "registry.reg";
    bool mounted = false;
};

TEST_F(RegistryOnSmallDisk, FullDiskKeepsTheOldFile) {
    Registry registry(file);
    registry.writeString(kSection, "FormVersion", "0");
    const Bytes before = test::readFileBytes(file);
    fill();
    EXPECT_EQ(registryError(
                  [&] { registry.writeString(kSection, "txtText_Text", std::string(8000, 'A')); }),
              "Failed to set data for 'txtText_Text'");
    EXPECT_EQ(registryError([&] { registry.createKey(kSettingsKey, "Other"); }),
              "Failed to create key Other");
    EXPECT_EQ(test::readFileBytes(file), before);
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});

    fs::remove(disk / "filler");
    registry.writeString(kSection, "txtText_Text", std::string(8000, 'A'));
    EXPECT_EQ(registry.readString(kSection, "txtText_Text"), std::string(8000, 'A'));
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), "0");
}

// A read-only disk: what is stored reads, an existing key opens, nothing can be stored.
TEST_F(RegistryOnSmallDisk, ReadOnlyDiskReadsButDoesNotStore) {
    Registry registry(file);
    registry.writeString(kSection, "FormVersion", "0");
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), "0");
    registry.createKey(kSettingsKey);
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "FormVersion", "1"); }),
              "Failed to set data for 'FormVersion'");
    EXPECT_EQ(registryError([&] { registry.createKey(kSettingsKey, "Other"); }),
              "Failed to create key Other");
}

// A broken file on a read-only disk cannot be moved aside: it stays as it is, the registry
// acts empty, and every store fails rather than write over it.
TEST_F(RegistryOnSmallDisk, BrokenFileThatCannotBeKeptAsideIsLeftAlone) {
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out << "not a registry file";
    }
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    Registry registry(file);
    int reports = 0;
    registry.setBrokenFileHandler([&](const BrokenFile&) { ++reports; });
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), std::nullopt);
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "FormVersion", "0"); }),
              "Failed to set data for 'FormVersion'");
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(readText(file), "not a registry file");
}

} // namespace
} // namespace glyphora::settings
