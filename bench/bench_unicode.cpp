// The text model on the keystroke path: the text box upper-cases its whole text on every change,
// and the picture lookup asks for the case variants of each of the 40 characters.
#include "core/unicode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace glyphora;

// 40 code points across scripts, most of them with a capital: the worst a full box can be.
const std::string kFullBox = "straße ǆ ςσ ꭰａ𐐨աǅ жд ΐ tail that runs up";

void BM_UpperCaseFullBox(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(unicode::upperCaseUtf8(kFullBox));
    state.SetItemsProcessed(state.iterations() * std::int64_t(unicode::codePointCount(kFullBox)));
}
BENCHMARK(BM_UpperCaseFullBox);

void BM_FoldEquivalentsFullBox(benchmark::State& state) {
    const std::u32string text = unicode::fromUtf8(kFullBox);
    for (auto _ : state)
        for (char32_t c : text)
            benchmark::DoNotOptimize(unicode::foldEquivalents(c));
    state.SetItemsProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_FoldEquivalentsFullBox);

} // namespace

BENCHMARK_MAIN();
