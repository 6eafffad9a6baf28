// Updates of many values made as one, as the store at close makes them: read once, replaced
// once, whole or not at all, whatever another copy of the program or a crash does meanwhile.
#include "settings/registry_file.h"
#include "settings/registry_test_helpers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <functional>

namespace glyphora::settings {
namespace {

WriteSeam fullDisk() {
    WriteSeam seam;
    seam.write = [](int, const void*, std::size_t) -> std::ptrdiff_t {
        errno = ENOSPC;
        return -1;
    };
    return seam;
}

TEST_F(RegistryFile, AWholeStoreReplacesTheFileOnce) {
    int replacements = 0;
    Registry registry(file, WriteSeam{{}, [&] { ++replacements; }});
    EXPECT_TRUE(registry.commit(wholeStore("A")));
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(storedSet(Registry(file)), "A");
    // The same set again finds every value in place and writes nothing.
    EXPECT_TRUE(registry.commit(wholeStore("A")));
    EXPECT_EQ(replacements, 1);
    EXPECT_TRUE(registry.commit(wholeStore("B")));
    EXPECT_EQ(replacements, 2);
    EXPECT_EQ(storedSet(Registry(file)), "B");
}

// A removal takes the value out, whatever the case of its name; removing a value that is not
// there changes nothing, so the file is not written.
TEST_F(RegistryFile, ARemovalTakesTheValueOutAndAMissingOneWritesNothing) {
    int replacements = 0;
    Registry registry(file, WriteSeam{{}, [&] { ++replacements; }});
    RegistryUpdate store;
    store.writeString(kSection, "Alphabet", "runes");
    store.writeString(kSection, "Visible", "0");
    ASSERT_TRUE(registry.commit(store));
    RegistryUpdate removal;
    removal.removeValue(kSection, "ALPHABET");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(registry.commit(removal));
        EXPECT_EQ(replacements, 2);
        EXPECT_EQ(Registry(file).readString(kSection, "Alphabet"), std::nullopt);
        EXPECT_EQ(Registry(file).readString(kSection, "Visible"), "0");
    }
}

struct CommitFailureCase {
    const char* label;
    std::function<void(Registry&)> before; // what the file holds, written on a working disk
    std::string error;                     // "" when the update is dropped without a message
};

void PrintTo(const CommitFailureCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryCommitOnAFullDisk : public RegistryFile,
                                  public ::testing::WithParamInterface<CommitFailureCase> {};

// Nothing of the update is stored, and the failure is that of the first change the file had to
// take: the settings key's opening (no message), the section's creation, or the first value.
TEST_P(RegistryCommitOnAFullDisk, StoresNothingAndReportsTheFirstChangeTheFileHadToTake) {
    Registry working(file);
    working.createKey("Software");
    GetParam().before(working);
    const std::string before = readText(file);
    Registry full(file, fullDisk());
    bool committed = true;
    EXPECT_EQ(registryError([&] { committed = full.commit(wholeStore("A")); }), GetParam().error);
    EXPECT_FALSE(committed && GetParam().error.empty());
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegistryCommitOnAFullDisk,
    ::testing::Values(
        CommitFailureCase{"SettingsKeyMissing", [](Registry&) {}, ""},
        CommitFailureCase{"SectionMissing", [](Registry& r) { r.createKey(kSettingsKey); },
                          "Failed to create key Glyphora"},
        CommitFailureCase{"SectionThere",
                          [](Registry& r) { r.writeString(kSection, "txtText_Text", "OLD"); },
                          "Failed to set data for 'FormVersion'"},
        CommitFailureCase{"AllButTheLastValueThere",
                          [](Registry& r) {
                              r.commit(wholeStore("A"));
                              r.writeString(kSection, "txtText_Text", "OLD");
                          },
                          "Failed to set data for 'FormVersion'"}),
    [](const auto& info) { return std::string(info.param.label); });

// An update that changes nothing needs no disk space.
TEST_F(RegistryFile, AnUpdateThatChangesNothingSucceedsOnAFullDisk) {
    Registry(file).commit(wholeStore("A"));
    const std::string before = readText(file);
    EXPECT_TRUE(Registry(file, fullDisk()).commit(wholeStore("A")));
    EXPECT_EQ(readText(file), before);
}

// A text with no UTF-16 form is refused as it is added, before anything is written.
TEST_F(RegistryFile, AValueThatCannotBeStoredIsRefusedBeforeAnythingIsWritten) {
    RegistryUpdate update;
    update.openKey(kSettingsKey);
    update.writeString(kSection, "FormVersion", "0");
    EXPECT_EQ(registryError([&] { update.writeString(kSection, "txtText_Text", "A\xFF"); }),
              "Failed to set data for 'txtText_Text'");
    EXPECT_FALSE(fs::exists(file));
}

// The writer dies with the new set flushed beside the file: the old set is there whole, and the
// next store replaces the left-over temporary file.
TEST_F(RegistryFile, CrashDuringAWholeStoreLeavesTheOldSet) {
    Registry(file).commit(wholeStore("OLD"));
    EXPECT_EXIT(
        {
            Registry dying(file, WriteSeam{{}, [] { ::raise(SIGKILL); }});
            dying.commit(wholeStore("NEW"));
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(storedSet(Registry(file)), "OLD");
    EXPECT_TRUE(fs::exists(fixedTempPath(file)));
    Registry(file).commit(wholeStore("NEXT"));
    EXPECT_EQ(storedSet(Registry(file)), "NEXT");
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

// Two copies of the program close at the same moment, round after round, each storing a set of
// its own: every round leaves the whole set of one of them.
TEST_F(RegistryFile, TwoWholeStoresAtOnceLeaveOneWholeSet) {
    constexpr int kRounds = 40;
    const std::array<std::string, 2> sets = {"LEFT", "RIGHT"};
    for (int round = 0; round < kRounds; ++round) {
        writeAllAtOnce(int(sets.size()), [&](int k) {
            try {
                return Registry(file).commit(
                    wholeStore(sets[std::size_t(k)] + std::to_string(round)));
            } catch (const ERegistryException&) {
                return false;
            }
        });
        const std::string stored = storedSet(Registry(file));
        EXPECT_TRUE(stored == sets[0] + std::to_string(round) ||
                    stored == sets[1] + std::to_string(round))
            << "round " << round << ": " << stored;
    }
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

} // namespace
} // namespace glyphora::settings
