// The dialogs' parts that every platform shares: the executors that tests put in place of the
// real dialogs, and the custom colour entries.
#include "toolkit/dialogs.h"

#include "core/unicode.h"
#include "toolkit/backend.h"

#include <cstdio>

namespace glyphora {

namespace {

TSaveDialog::Executor& SaveExecutor() {
    static TSaveDialog::Executor executor;
    return executor;
}

TColorDialog::Executor& ColorExecutor() {
    static TColorDialog::Executor executor;
    return executor;
}

} // namespace

bool TSaveDialog::Execute() {
    return SaveExecutor() ? SaveExecutor()(*this) : backend::ExecuteSaveDialog(*this);
}

void TSaveDialog::SetExecutor(Executor executor) {
    SaveExecutor() = std::move(executor);
}

std::string TSaveDialog::DefaultExtFor(int filterIndex) const {
    // The filter's fields alternate label and patterns; the patterns of filter n are field 2n-1.
    std::size_t start = 0;
    for (int field = 1; field < 2 * filterIndex && start != std::string::npos; ++field) {
        start = Filter.find('|', start);
        if (start != std::string::npos)
            ++start;
    }
    if (filterIndex < 1 || start == std::string::npos)
        return DefaultExt;
    const std::string_view patterns = std::string_view(Filter).substr(start);
    const std::string_view first = patterns.substr(0, patterns.find_first_of("|;"));
    if (first.size() < 3 || !first.starts_with("*.") ||
        first.find_first_of("*?", 2) != std::string_view::npos)
        return DefaultExt;
    return std::string(first.substr(1));
}

bool TColorDialog::Execute() {
    return ColorExecutor() ? ColorExecutor()(*this) : backend::ExecuteColorDialog(*this);
}

void TColorDialog::SetExecutor(Executor executor) {
    ColorExecutor() = std::move(executor);
}

namespace detail {

// The digits are read as the system's own dialog memory reads them: hexadecimal of either case,
// at most a 24-bit value; anything else leaves the slot white.
CustomColorSlots CustomColorSlotsOf(const std::vector<std::string>& entries) {
    CustomColorSlots slots;
    slots.fill(clWhite);
    for (const std::string& entry : entries) {
        if (entry.size() < 8 || entry.compare(0, 5, "Color") != 0 || entry[6] != '=')
            continue;
        const int slot = entry[5] - 'A';
        if (slot < 0 || slot >= kCustomColorCount)
            continue;
        const auto value = unicode::parseHex(std::string_view(entry).substr(7));
        if (value && *value <= 0xFFFFFF)
            slots[std::size_t(slot)] = TColor(*value);
    }
    return slots;
}

std::vector<std::string> CustomColorEntriesOf(const CustomColorSlots& slots) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < kCustomColorCount; ++slot) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "Color%c=%06X", 'A' + slot,
                      unsigned(slots[std::size_t(slot)]) & 0xFFFFFFu);
        entries.emplace_back(entry);
    }
    return entries;
}

} // namespace detail

} // namespace glyphora
