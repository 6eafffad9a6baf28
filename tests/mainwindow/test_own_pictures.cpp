// The window reads the folder that the picture folder choice names: a user's own folder, or the
// one given on the command line, in place of the one beside the executable.
#include "graphics/picture_folder.h"
#include "window_fixture.h"

namespace glyphora::test {
namespace {

constexpr Pixel kOwnBlank = rgb(10, 120, 230);
constexpr Pixel kOwnA = rgb(230, 60, 10);

class OwnPictures : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        WriteLetter('A');
    }
    void TearDown() override {
        graphics::setCommandLinePictureFolder({});
        WindowTest::TearDown();
    }

    // An alphabet of one's own in the user's picture folder: a blank and an A.
    void WriteOwn() {
        dir.write(ScopedSettingsHome::kUserPictures + std::string("blank.bmp"),
                  writeBmp(SolidPicture(kOwnBlank), BmpForm(24)));
        dir.write(ScopedSettingsHome::kUserPictures + std::string("A.bmp"),
                  writeBmp(SolidPicture(kOwnA), BmpForm(24)));
    }
    void Type(const std::string& text) { frmGlyphora->txtText->SetText(text); }
};

TEST_F(OwnPictures, TheUsersFolderReplacesTheProgramsWhenItExists) {
    WriteOwn();
    CreateWindow();
    Type("AB");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellPixel(1), Rgb(kOwnA));
    // The program's B is not taken either: the user's folder stands alone.
    EXPECT_EQ(CellPixel(2), Rgb(kOwnBlank));
}

TEST_F(OwnPictures, TheCommandLinesFolderReplacesBoth) {
    WriteOwn();
    dir.write("given/blank.bmp", writeBmp(SolidPicture(kOwnBlank), BmpForm(24)));
    dir.write("given/A.bmp", writeBmp(SolidPicture(LetterColour('Z')), BmpForm(24)));
    graphics::setCommandLinePictureFolder(dir.folder() + "given/");
    CreateWindow();
    Type("A");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CellPixel(1), Rgb(LetterColour('Z')));
    EXPECT_EQ(CellPixel(2), Rgb(kOwnBlank));
}

TEST_F(OwnPictures, MessagesNameTheFolderInUse) {
    std::filesystem::create_directories(UserPictureFolder());
    CreateWindow();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Cannot open file " + UserPictureFolder() + "blank.bmp.");
}

} // namespace
} // namespace glyphora::test
