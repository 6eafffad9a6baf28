// The table of texts through glyphora-render: the text as the user entered it into the window
// makes, with the same pictures, the very file that the window saves.
#include "render_cli/renderer.h"
#include "text_table.h"
#include "toolkit/dialogs.h"

namespace glyphora::test {
namespace {

class TextTableRenderTest : public TextTableTest {
protected:
    void SetUp() override {
        TextTableTest::SetUp();
        TSaveDialog::SetExecutor([this](TSaveDialog& dialog) {
            dialog.FileName = dir.folder() + "window.bmp";
            return true;
        });
    }
};

TEST_P(TextTableRenderTest, TheProgramDrawsTheWindowsPicture) {
    const TextCase& c = GetParam();
    Enter(c);
    frmGlyphora->img1DblClick(nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
    render_cli::Renderer renderer(render_cli::RenderOptions{}, ImgFolder(), ImgFolder());
    EXPECT_TRUE(renderer.render(c.typed + c.pasted) == readFileBytes(dir.folder() + "window.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTableRenderTest, ::testing::ValuesIn(kTextCases), TextCaseName);

} // namespace
} // namespace glyphora::test
