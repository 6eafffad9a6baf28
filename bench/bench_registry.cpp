// The registry's cost at close and at start: the store of the twelve settings values as one
// update (lock, one read, write beside, fsync, rename, fsync of the folder), the same values
// written one by one, each such a durable write of its own, and the reads of a restore. The
// registry file lies in a folder made in the current folder, so run it from a folder on the disk
// whose speed matters (the build folder will do):
//   cd build-registry && ./bench/glyphora_bench_registry
#include "bench_folder.h"
#include "foreign_keys.h"
#include "settings/registry.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using glyphora::bench::BenchFolder;
using glyphora::settings::Registry;

constexpr const char* kSection = "Software\\Quendra\\Korrin\\For Fun\\Glyphora";

// The values of a store at close, in the order it writes them, on a screen of 1920 x 1080.
constexpr std::array<const char*, 12> kNames = {"FormVersion",
                                                "Flags",
                                                "ShowCmd",
                                                "PixelsPerInch",
                                                "MinMaxPos(1920x1080)",
                                                "MinMaxPos",
                                                "NormPos(1920x1080)",
                                                "NormPos",
                                                "ActiveControl",
                                                "Visible",
                                                "sbTranslation_Color",
                                                "txtText_Text"};

// The registry file in its folder, as the program keeps it below the settings folder.
fs::path registryFile(const BenchFolder& folder) {
    return folder.path() / "glyphora" / "registry.reg";
}

void store(Registry& registry, const std::string& variant) {
    for (const char* name : kNames)
        registry.writeString(kSection, name, variant + "TRANSLATOR    BY      TALVEN    DESIGN");
}

// The store at close: every value differs from the stored one, and the file is replaced once.
void BM_StoreTwelveChangedValuesAsOneUpdate(benchmark::State& state) {
    BenchFolder folder;
    Registry registry(registryFile(folder));
    store(registry, "start ");
    long round = 0;
    for (auto _ : state) {
        glyphora::settings::RegistryUpdate update;
        const std::string variant = std::to_string(++round);
        for (const char* name : kNames)
            update.writeString(kSection, name, variant + "TRANSLATOR    BY      TALVEN    DESIGN");
        registry.commit(update);
    }
    state.SetItemsProcessed(state.iterations() * long(kNames.size()));
}
BENCHMARK(BM_StoreTwelveChangedValuesAsOneUpdate)->Unit(benchmark::kMillisecond);

// Every value differs from the stored one, so each of the twelve writes replaces the file.
void BM_StoreTwelveChangedValues(benchmark::State& state) {
    BenchFolder folder;
    Registry registry(registryFile(folder));
    store(registry, "start ");
    long round = 0;
    for (auto _ : state)
        store(registry, std::to_string(++round));
    state.SetItemsProcessed(state.iterations() * long(kNames.size()));
}
BENCHMARK(BM_StoreTwelveChangedValues)->Unit(benchmark::kMillisecond);

// A close after a run in which nothing changed: the writes find their values and write nothing.
void BM_StoreTwelveUnchangedValues(benchmark::State& state) {
    BenchFolder folder;
    Registry registry(registryFile(folder));
    store(registry, "same ");
    for (auto _ : state)
        store(registry, "same ");
    state.SetItemsProcessed(state.iterations() * long(kNames.size()));
}
BENCHMARK(BM_StoreTwelveUnchangedValues)->Unit(benchmark::kMillisecond);

// The reads of a restore, each parsing the file anew.
void BM_ReadTwelveValues(benchmark::State& state) {
    BenchFolder folder;
    Registry registry(registryFile(folder));
    store(registry, "start ");
    for (auto _ : state)
        for (const char* name : kNames)
            benchmark::DoNotOptimize(registry.readString(kSection, name));
    state.SetItemsProcessed(state.iterations() * long(kNames.size()));
}
BENCHMARK(BM_ReadTwelveValues)->Unit(benchmark::kMillisecond);

// A start's reads and a close's store in a file shared with many keys of other programs, which
// every read parses and every store carries: the argument is the number of foreign keys, so the
// case at 0 is the figure to compare with.
void BM_ReadAndStoreBesideForeignKeys(benchmark::State& state) {
    BenchFolder folder;
    glyphora::bench::writeForeignKeys(registryFile(folder), int(state.range(0)));
    Registry registry(registryFile(folder));
    store(registry, "start ");
    long round = 0;
    for (auto _ : state) {
        for (const char* name : kNames)
            benchmark::DoNotOptimize(registry.readString(kSection, name));
        glyphora::settings::RegistryUpdate update;
        const std::string variant = std::to_string(++round);
        for (const char* name : kNames)
            update.writeString(kSection, name, variant + "TRANSLATOR    BY      TALVEN    DESIGN");
        registry.commit(update);
    }
    state.counters["file bytes"] = double(fs::file_size(registryFile(folder)));
}
BENCHMARK(BM_ReadAndStoreBesideForeignKeys)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
