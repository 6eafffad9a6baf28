#include "window_fixture.h"

#include <QPixmap>

#include <cstdlib>

namespace glyphora::test {

graphics::Bitmap SolidPicture(Pixel colour, int width, int height) {
    return makePicture(width, height,
                       [&](int x, int y) { return x == 0 && y == height - 1 ? kKey : colour; });
}

QPoint CellOrigin(int k) {
    static constexpr int kX[10] = {4, 65, 126, 187, 247, 307, 367, 428, 488, 548};
    static constexpr int kY[4] = {5, 63, 123, 181};
    return {kX[(k - 1) % 10], kY[(k - 1) / 10]};
}

QRgb Rgb(Pixel p) {
    return QRgb(p | 0xFF000000u);
}

QRgb Rgb(TColor c) {
    return ColorToPixel(c);
}

void WindowTest::SetUp() {
    // The window stores its settings when it goes; each test keeps them in its own folder, and
    // puts back what the environment said when it ends.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"))
        savedConfigHome_ = config;
    else
        savedConfigHome_.reset();
    ::setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    Application->SetExeFolder(dir.folder());
    Application->SetErrorBox(
        [this](const std::string&, const std::string& text) { errors.push_back(text); });
    // A handler that opens a dialog finds it cancelled, unless the test answers it itself.
    TSaveDialog::SetExecutor([](TSaveDialog&) { return false; });
    TColorDialog::SetExecutor([](TColorDialog&) { return false; });
}

void WindowTest::TearDown() {
    if (frmGlyphora) {
        frmGlyphora->Free();
        frmGlyphora = nullptr;
    }
    Application->SetErrorBox({});
    Application->SetExeFolder({});
    TSaveDialog::SetExecutor({});
    TColorDialog::SetExecutor({});
    if (savedConfigHome_)
        ::setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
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
    TNotifyEvent render = frmGlyphora->txtText->OnChange;
    frmGlyphora->txtText->OnChange = [this, render](TObject* Sender) {
        ++renders;
        render(Sender);
    };
}

QImage WindowTest::Grab() const {
    return QImageView(frmGlyphora->PaintedPixels()).convertToFormat(QImage::Format_RGB32);
}

QRgb WindowTest::CellPixel(int k, int x, int y) const {
    const QPoint o = CellOrigin(k);
    return InnerPixel(o.x() + x, o.y() + y);
}

QRgb WindowTest::InnerPixel(int x, int y) const {
    return Grab().pixel(x + TScrollBox::kBorderWidth, y + TScrollBox::kBorderWidth);
}

std::vector<QRgb> WindowTest::CellCentres() const {
    const QImage image = Grab();
    std::vector<QRgb> centres;
    for (int k = 1; k <= TCellTable::kCount; ++k) {
        const QPoint o = CellOrigin(k) + QPoint(27 + 2, 27 + 2);
        centres.push_back(image.pixel(o));
    }
    return centres;
}

} // namespace glyphora::test
