// The main window with the letters of its default text and a save dialog that the test answers;
// the pixels of saved files as the window's pixels read.
#pragma once

#include "core/errors.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "toolkit/graphics.h"
#include "window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace glyphora::test {

namespace fs = std::filesystem;

inline std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bits per pixel that saved files have on this display.
inline int SavedDepth() {
    return BitsPerPixelForDepth(ScreenColorDepth());
}

// A pixel as a file of the saved depth holds it: 16 bits keep 5 of every channel's 8.
inline Pixel AsSaved(Pixel p) {
    if (SavedDepth() != 16)
        return p | 0xFF000000u;
    auto five = [](Pixel c) { return std::uint8_t(((c >> 3) << 3) | (c >> 5)); };
    return rgb(five((p >> 16) & 0xFF), five((p >> 8) & 0xFF), five(p & 0xFF));
}

inline Pixel PixelOf(const graphics::Bitmap& b, int x, int y) {
    return b.at(x, y);
}

class SaveTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c : std::string("TRANSLOBYVEDIG"))
            WriteLetter(c);
        CreateWindow();
        ASSERT_TRUE(ui::Activate(frmGlyphora));
        frmGlyphora->sbTranslation->SetColor(kBackground);
        frmGlyphora->txtText->SetText("TRANSLATOR    BY      TALVEN    DESIGN");
        TSaveDialog::SetExecutor([this](TSaveDialog& dialog) {
            proposed.push_back(dialog.FileName);
            if (answers.empty())
                return false;
            const std::string answer = answers.front();
            answers.erase(answers.begin());
            if (answer.empty())
                return false;
            dialog.FileName = answer;
            return true;
        });
    }
    void TearDown() override {
        TSaveDialog::SetExecutor({});
        WindowTest::TearDown();
    }

    // Double-clicks a point of the picture area, in its inner coordinates.
    void DoubleClickInner(int x, int y) { ui::DoubleClick(frmGlyphora, {x + 2, y + 2}); }
    std::string Path(const std::string& name) const { return dir.folder() + name; }

    // What the dialog is answered, one save after another: a path confirms it, an empty
    // string cancels.
    std::vector<std::string> answers;
    // FileName as each dialog opened with it.
    std::vector<std::string> proposed;
};

} // namespace glyphora::test
