/*
 * Prepares a private surrounding for each window test and reads the window's pixels back. SetUp
 * redirects folder, settings, error box and dialogs before a window exists; a test then writes its
 * pictures and creates the window, and TearDown undoes it all. Cell positions are relative to the
 * inside of the picture area, so readings from a grab add its border.
 */
#include "window_fixture.h"

#include "graphics/picture_folder.h"

namespace glyphora::test {

graphics::Bitmap SolidPicture(Pixel colour, int width, int height) {
    return makePicture(width, height,
                       [&](int x, int y) { return x == 0 && y == height - 1 ? kKey : colour; });
}

// Takes k from 1 to 40; 0 would index before the tables. The steps between cells vary, 60 or 61
// across and 58 or 60 down, so positions are listed. Cell 13 is column 2, row 1: (126, 63).
TPoint CellOrigin(int k) {
    static constexpr int kX[10] = {4, 65, 126, 187, 247, 307, 367, 428, 488, 548};
    static constexpr int kY[4] = {5, 63, 123, 181};
    return {kX[(k - 1) % 10], kY[(k - 1) / 10]};
}

graphics::Image Crop(const graphics::Image& image, int x, int y, int width, int height) {
    graphics::Image part(width, height, 0);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part.row(row)[column] = image.at(x + column, y + row);
    return part;
}

// Sets the top byte to 255 so that pixels compare by colour alone: 0x00102030 becomes 0xFF102030.
Pixel Rgb(Pixel p) {
    return p | 0xFF000000u;
}

Pixel Rgb(TColor c) {
    return ColorToPixel(c);
}

void WindowTest::SetUp() {
    // The window stores its settings when it goes; each test keeps them in a place of its own.
    settingsHome_.emplace(dir);
    Application->SetExeFolder(dir.folder());
    Application->SetErrorBox(
        [this](const std::string&, const std::string& text) { errors.push_back(text); });
    // A handler that opens a dialog finds it cancelled, unless the test answers it itself.
    TSaveDialog::SetExecutor([](TSaveDialog&) { return false; });
    TColorDialog::SetExecutor([](TColorDialog&) { return false; });
}

void WindowTest::TearDown() {
    if (frmGlyphora) {
        // Must come before settingsHome_ is reset, or the settings stored on closing would miss
        // the test's own place.
        frmGlyphora->Free();
        frmGlyphora = nullptr;
    }
    // The error box's lambda holds a pointer to this fixture and must not outlive it.
    Application->SetErrorBox({});
    Application->SetExeFolder({});
    // The alphabet in use is the process's, as the command line's folder is.
    graphics::useAlphabet(std::string(graphics::kDefaultAlphabet));
    TSaveDialog::SetExecutor({});
    TColorDialog::SetExecutor({});
    settingsHome_.reset();
}

void WindowTest::WritePicture(const std::string& name, const graphics::Bitmap& picture,
                              const BmpForm& form) {
    dir.write("img/" + name, writeBmp(picture, form));
}

void WindowTest::CreateWindow() {
    Application->CreateForm(frmGlyphora);
    frmGlyphora->Show();
}

void WindowTest::CountRenders() {
    // Copies the handler the window installed, so the window has to exist first. Renders not
    // started through OnChange are not counted.
    TNotifyEvent render = frmGlyphora->txtText->OnChange;
    frmGlyphora->txtText->OnChange = [this, render](TObject* Sender) {
        ++renders;
        render(Sender);
    };
}

graphics::Image WindowTest::Grab() const {
    return ui::Grab(frmGlyphora);
}

Pixel WindowTest::CellPixel(int k, int x, int y) const {
    const TPoint o = CellOrigin(k);
    return InnerPixel(o.X + x, o.Y + y);
}

Pixel WindowTest::InnerPixel(int x, int y) const {
    return Grab().at(x + TScrollBox::kBorderWidth, y + TScrollBox::kBorderWidth);
}

std::vector<Pixel> WindowTest::CellCentres() const {
    // One grab serves all forty cells, whereas CellPixel grabs anew on each call. Below, 27 is the
    // middle of a 55-pixel cell and 2 the border.
    const graphics::Image image = Grab();
    std::vector<Pixel> centres;
    for (int k = 1; k <= TCellTable::kCount; ++k) {
        const TPoint o = CellOrigin(k);
        centres.push_back(image.at(o.X + 27 + 2, o.Y + 27 + 2));
    }
    return centres;
}

graphics::Image WindowTest::CellImage(int k) const {
    const TPoint o = CellOrigin(k);
    return Crop(Grab(), o.X + TScrollBox::kBorderWidth, o.Y + TScrollBox::kBorderWidth, 55, 55);
}

} // namespace glyphora::test
