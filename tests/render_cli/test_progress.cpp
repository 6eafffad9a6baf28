// The progress line's cut to the terminal's width: a wide character takes two cells, and a
// control character in an output name cannot move the cursor.
#include "render_cli/progress.h"

#include <gtest/gtest.h>

namespace glyphora::render_cli {
namespace {

TEST(ProgressLineTest, FitsTheTextToTheColumnsByTheCellsItTakes) {
    struct Fit {
        const char* text;
        int columns;
        const char* fitted;
    };
    const Fit kFits[] = {
        {"12 pictures", 20, "12 pictures"}, {"12 pictures", 5, "12 pi"},
        {"label-水水.png", 8, "label-水"},  {"label-水水.png", 7, "label-"},
        {"a\tb\x1b[2Jc", 20, "a?b?[2Jc"},   {"é", 0, ""},
    };
    for (const Fit& fit : kFits)
        EXPECT_EQ(fittedToColumns(fit.text, fit.columns), fit.fitted) << fit.text;
}

} // namespace
} // namespace glyphora::render_cli
