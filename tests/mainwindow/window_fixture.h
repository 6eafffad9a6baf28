// A main window made from a picture folder that the test writes: the window's executable folder
// is a scratch folder, the settings live in a place of the test's own, errors are recorded
// instead of shown, and the window's pixels are read back by grabbing it.
#pragma once

#include "graphics/bitmap.h"
#include "mainwindow/uGlyphora.h"
#include "support/bmp_fixture.h"
#include "support/letter_colours.h"
#include "support/scratch_dir.h"
#include "support/settings_home.h"
#include "support/window_driver.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace glyphora::test {

using graphics::Pixel;
using graphics::rgb;

// Colours of the test pictures. Every test picture is transparent in kKey, its bottom-left pixel.
inline constexpr Pixel kKey = rgb(0, 255, 0);
inline constexpr Pixel kBlankColour = rgb(192, 192, 192);
inline constexpr TColor kBackground = RGBColor(0x12, 0x34, 0x56);

// width x height of colour, its bottom-left pixel kKey.
graphics::Bitmap SolidPicture(Pixel colour, int width = 5, int height = 5);

// Cell k's left and top edge in the picture area's inner coordinates.
TPoint CellOrigin(int k);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a picture into the picture folder, 24 bits per pixel unless form says otherwise.
    void WritePicture(const std::string& name, const graphics::Bitmap& picture,
                      const BmpForm& form = BmpForm(24));
    void WriteLetter(char c) {
        WritePicture(std::string(1, c) + ".bmp", SolidPicture(LetterColour(c)));
    }
    void WriteBlank() { WritePicture("blank.bmp", SolidPicture(kBlankColour)); }
    // The picture folder as the program names it, with the system's separator at its end.
    std::string ImgFolder() const {
        return dir.folder() + "img" + char(std::filesystem::path::preferred_separator);
    }
    // The folder of the user's own pictures inside the scratch folder, as the program names it.
    std::string UserPictureFolder() const {
        return dir.folder() + ScopedSettingsHome::kUserPictures;
    }

    // Creates the main window as the program does (FormCreate included) and shows it.
    void CreateWindow();
    // Counts the renders that the text box's change notification starts.
    void CountRenders();

    // The window's client area as painted now.
    graphics::Image Grab() const;
    // The pixel at (x, y) inside cell k, or of the picture area at inner (x, y).
    Pixel CellPixel(int k, int x = 27, int y = 27) const;
    Pixel InnerPixel(int x, int y) const;
    // What each cell shows at its centre, as an opaque colour.
    std::vector<Pixel> CellCentres() const;
    // The 55 x 55 pixels of cell k as painted now.
    graphics::Image CellImage(int k) const;

    const ScopedSettingsHome& SettingsHome() const { return *settingsHome_; }

    ScratchDir dir;
    std::vector<std::string> errors;
    int renders = 0;

private:
    std::optional<ScopedSettingsHome> settingsHome_;
};

// The width x height pixels of image whose top-left corner is at (x, y).
graphics::Image Crop(const graphics::Image& image, int x, int y, int width, int height);

// A picture pixel and a colour value as a grabbed pixel reads: opaque.
Pixel Rgb(Pixel p);
Pixel Rgb(TColor c);

} // namespace glyphora::test

namespace glyphora {
// gtest's message for a point that differs.
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace glyphora
