// The registry file under the main window's store: its bytes, its replacement and its faults,
// driven through the real window as the program starts and closes it. The file is how Linux
// keeps the settings, so these run with the Qt window alone.
#include "core/native_file.h"
#include "settings/registry_text.h"
#include "stored_settings_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphora::test {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public StoredSettingsTest {
protected:
    std::string RegistryText() const {
        const auto bytes = readFileBytes(RegistryFile());
        return {bytes.begin(), bytes.end()};
    }
    // The section's value names in the order the file lists them.
    std::vector<std::string> FileNames() const { return SettingsHome().ValueNames(kSection); }

    // Where the window's settings live: the test's own configuration folder.
    static fs::path RegistryFile() { return Registry::defaultPath(); }
};

// A registry whose disk is full for its first `failures` replacements of the file.
Registry FailingRegistry(const fs::path& file, int failures) {
    settings::WriteSeam seam;
    auto left = std::make_shared<int>(failures);
    seam.write = [left](int fd, const void* data, std::size_t size) -> std::ptrdiff_t {
        if (*left > 0) {
            --*left;
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    return Registry(file, seam);
}

// The store is one update: when the file cannot take it, nothing of it is stored, and the failure
// is that of its first value, where a registry refusing every write fails. The destruction then
// stores the whole set, with "Visible" set to "1".
TEST_F(SettingsFileTest, AStoreThatCannotBeWrittenIsReportedAtCloseAndTriedAgainAtDestruction) {
    Store("txtText_Text", "OLD");
    Start([this] { frmGlyphora->FormStorage1->SetRegistry(FailingRegistry(RegistryFile(), 1)); });
    frmGlyphora->txtText->SetText("NEW");
    const std::string before = RegistryText();
    Close();
    // A message that ends in a quote gets no full stop.
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to set data for 'FormVersion'"});
    EXPECT_EQ(RegistryText(), before);
    Destroy();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Stored("Visible"), "1");
    EXPECT_EQ(Stored("txtText_Text"), "NEW");
    EXPECT_EQ(StoredNames().size(), 12u);
}

TEST_F(SettingsFileTest, ASectionThatCannotBeCreatedIsReportedAtCloseAndAgainAtDestruction) {
    Settings().createKey(kSettingsKey);
    Start([this] {
        frmGlyphora->FormStorage1->SetRegistry(
            FailingRegistry(RegistryFile(), std::numeric_limits<int>::max()));
    });
    const std::string before = RegistryText();
    Close();
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to create key Glyphora."});
    Destroy();
    EXPECT_EQ(errors, std::vector<std::string>(2, "Failed to create key Glyphora."));
    EXPECT_EQ(RegistryText(), before);
}

TEST_F(SettingsFileTest, ASettingsKeyThatCannotBeCreatedKeepsTheWindowsOwnSettingsSilently) {
    // The registry file's folder is a file: nothing can be read or written there.
    dir.write("config/glyphora", std::string("in the way"));
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Text(), kDefaultText);
    EXPECT_EQ(renders, 1);
    frmGlyphora->txtText->SetText("ABC");
    Quit();
    EXPECT_TRUE(errors.empty());
}

// Kept aside without a message box, but said in one line on standard error that names the kept
// file.
TEST_F(SettingsFileTest, ABrokenRegistryFileIsKeptAsideAndTheWindowStartsAfresh) {
    dir.write("config/glyphora/registry.reg", std::string("not a registry file\n"));
    ::testing::internal::CaptureStderr();
    Start();
    Quit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Stored("txtText_Text"), kDefaultText);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(RegistryFile().parent_path()))
        if (entry.path().filename().string().starts_with("registry.reg.broken-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.ends_with("\n")) << said;
    EXPECT_NE(said.find(kept[0].string()), std::string::npos) << said;
}

// Opening a settings key that exists writes nothing: the file keeps its bytes (here the CR LF
// line ends of a file edited elsewhere), its inode and its time.
TEST_F(SettingsFileTest, AStartWithTheKeyInPlaceWritesNothing) {
    StoreEverything();
    std::string crlf;
    for (char c : RegistryText())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("config/glyphora/registry.reg", crlf);
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, RegistryFile().c_str(), longAgo, 0), 0);
    struct stat before, after;
    ASSERT_EQ(::stat(RegistryFile().c_str(), &before), 0);
    Start();
    EXPECT_EQ(Text(), "ABC");
    ASSERT_EQ(::stat(RegistryFile().c_str(), &after), 0);
    EXPECT_EQ(RegistryText(), crlf);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_TRUE(errors.empty());
}

// The store at close replaces the file once, and until then the file holds the old set whole: a
// crash at any point of the store leaves the old set or the new one.
// The file lists a key's values in the order they were first written, as an export does.
TEST_F(SettingsFileTest, TheFileListsTheStoredValuesInTheOrderOfTheStore) {
    Start();
    Close();
    const std::vector<std::string> expected = {"FormVersion",
                                               "Flags",
                                               "ShowCmd",
                                               "PixelsPerInch",
                                               "MinMaxPos" + settings::ResolutionSuffix(),
                                               "MinMaxPos",
                                               "NormPos" + settings::ResolutionSuffix(),
                                               "NormPos",
                                               "ActiveControl",
                                               "Visible",
                                               "sbTranslation_Color",
                                               "txtText_Text"};
    EXPECT_EQ(FileNames(), expected);
}

TEST_F(SettingsFileTest, TheStoreAtCloseReplacesTheFileOnceOverTheOldSet) {
    StoreEverything();
    const std::string before = RegistryText();
    std::vector<std::string> atTheRename;
    Start([&] {
        settings::WriteSeam seam;
        seam.beforeRename = [&] { atTheRename.push_back(RegistryText()); };
        frmGlyphora->FormStorage1->SetRegistry(Registry(RegistryFile(), seam));
    });
    frmGlyphora->txtText->SetText("NEW");
    Close();
    EXPECT_EQ(atTheRename, std::vector<std::string>{before});
    EXPECT_EQ(Stored("txtText_Text"), "NEW");
    EXPECT_EQ(StoredNames().size(), 12u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace glyphora::test
