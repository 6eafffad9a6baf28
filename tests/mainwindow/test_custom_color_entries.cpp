// The colour dialog's custom colour entries, read into the 16 slots and written back, as every
// platform's dialog takes them.
#include "toolkit/backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphora {
namespace {

using detail::CustomColorEntriesOf;
using detail::CustomColorSlotsOf;

// One table row: all its entries are read together, and slot is the only one that may end up other
// than white. In a row whose entry is refused, expected is white too.
struct SlotCase {
    const char* name;
    std::vector<std::string> entries;
    int slot;        // the slot looked at
    TColor expected; // its colour; white when unset
};

// The hex digits are the TColor number itself, so blue is in the high byte and red in the low one.
// The limit is on the value, not on the number of digits: 000000FF0 has nine digits and is read as
// 0xFF0, while 1000000 is one more than 0xFFFFFF and is refused.
const SlotCase kSlotCases[] = {
    {"upper-case digits", {"ColorA=1E140A"}, 0, 0x1E140A},
    {"lower-case digits", {"ColorE=00ff00"}, 4, 0x00FF00},
    {"the last slot", {"ColorP=000001"}, 15, 0x000001},
    {"fewer digits", {"ColorB=FF"}, 1, 0x0000FF},
    {"leading zeros past six digits", {"ColorC=000000FF0"}, 2, 0x000FF0},
    {"a later entry for the slot wins", {"ColorD=000001", "ColorD=000002"}, 3, 0x000002},
    {"digits that are no number", {"ColorB=nothex"}, 1, clWhite},
    {"a value past 24 bits", {"ColorD=1000000"}, 3, clWhite},
    {"a prefix", {"ColorA=0x0000FF"}, 0, clWhite},
    {"no digits", {"ColorA="}, 0, clWhite},
    {"a letter past P leaves every slot", {"ColorQ=00FF00"}, 15, clWhite},
    {"a lower-case slot letter", {"Colora=00FF00"}, 0, clWhite},
    {"no equals sign", {"ColorA:00FF00"}, 0, clWhite},
    {"no entries", {}, 7, clWhite},
};

TEST(CustomColorEntries, SlotsAreReadFromTheirEntries) {
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(c.name);
        const detail::CustomColorSlots slots = CustomColorSlotsOf(c.entries);
        EXPECT_EQ(slots[std::size_t(c.slot)], c.expected);
        // An entry must not spill into a neighbouring slot, and a refused one must leave the whole
        // set white.
        for (int other = 0; other < detail::kCustomColorCount; ++other) {
            if (other != c.slot) {
                EXPECT_EQ(slots[std::size_t(other)], clWhite) << "slot " << other;
            }
        }
    }
}

TEST(CustomColorEntries, AllSixteenSlotsAreWrittenInOrderAndReadBackAlike) {
    detail::CustomColorSlots slots;
    // Each slot gets its own colour, none of them white, so a skipped or swapped slot shows. Slot
    // 10 is red 10, green 160, blue 245, which is written blue first as F5A00A.
    for (int i = 0; i < detail::kCustomColorCount; ++i)
        slots[std::size_t(i)] = RGBColor(i, 16 * i, 255 - i);
    const std::vector<std::string> entries = CustomColorEntriesOf(slots);
    // The lines below index up to 15, so a shorter list has to stop the test here.
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0], "ColorA=FF0000");
    EXPECT_EQ(entries[10], "ColorK=F5A00A");
    EXPECT_EQ(entries[15], "ColorP=F0F00F");
    EXPECT_EQ(CustomColorSlotsOf(entries), slots);
}

} // namespace
} // namespace glyphora
