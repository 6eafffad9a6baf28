// Texts across scripts typed and pasted into the text box on the window system of the build:
// the text it holds, which the settings store, and the picture each cell shows.
#include "text_table.h"

namespace glyphora::test {
namespace {

TEST_P(TextTableTest, TheBoxHoldsTheTextAndEachCellItsCharactersPicture) {
    const TextCase& c = GetParam();
    Enter(c);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(frmGlyphora->txtText->Text(), c.stored);
    EXPECT_EQ(CellCentres(), ExpectedCells(c.stored));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTableTest, ::testing::ValuesIn(kTextCases), TextCaseName);

} // namespace
} // namespace glyphora::test
