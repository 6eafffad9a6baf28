// Saving the translation: the capture of the picture area, the file it becomes, the dialog's
// settings and its memory, and every way a save can fail.
#include "core/errors.h"
#include "dialog_driver.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "toolkit/graphics.h"
#include "window_fixture.h"

#include "toolkit/qt/native.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/mount.h>

namespace glyphora::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bits per pixel that saved files have on this display.
int SavedDepth() {
    return BitsPerPixelForDepth(ScreenColorDepth());
}

// A pixel as a file of the saved depth holds it: 16 bits keep 5 of every channel's 8.
Pixel AsSaved(Pixel p) {
    if (SavedDepth() != 16)
        return p | 0xFF000000u;
    auto five = [](Pixel c) { return std::uint8_t(((c >> 3) << 3) | (c >> 5)); };
    return rgb(five((p >> 16) & 0xFF), five((p >> 8) & 0xFF), five(p & 0xFF));
}

Pixel PixelOf(const graphics::Bitmap& b, int x, int y) {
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detail::WidgetOf(frmGlyphora)));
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
    void DoubleClickInner(int x, int y) {
        QTest::mouseDClick(detail::WidgetOf(frmGlyphora)->windowHandle(), Qt::LeftButton, {},
                           QPoint(x + 2, y + 2));
    }
    std::string Path(const std::string& name) const { return dir.folder() + name; }

    // What the dialog is answered, one save after another: a path confirms it, an empty
    // string cancels.
    std::vector<std::string> answers;
    // FileName as each dialog opened with it.
    std::vector<std::string> proposed;
};

// ---- what is saved ----

// The source columns and rows, counted from the source rectangle's corner, that the stretch
// from 603 x 241 onto 611 x 245 doubles: 8 columns and 4 rows, spread evenly.
constexpr int kDoubledColumns[] = {0, 75, 150, 226, 301, 376, 452, 527};
constexpr int kDoubledRows[] = {0, 60, 120, 180};

template <std::size_t N> std::vector<int> Repeat(int sourceLength, const int (&doubled)[N]) {
    std::vector<int> from;
    for (int s = 0; s < sourceLength; ++s) {
        from.push_back(s);
        if (std::find(std::begin(doubled), std::end(doubled), s) != std::end(doubled))
            from.push_back(s);
    }
    return from;
}

TEST_F(SaveTest, ASaveAtTheDesignedSizeIsTheSourceRectangleWithItsDoubledColumnsAndRows) {
    const graphics::Image window = Grab();
    answers = {Path("out.bmp")};
    DoubleClickInner(30, 30);
    ASSERT_TRUE(errors.empty()) << errors.front();

    const graphics::Bitmap saved = graphics::loadBmpFile(Path("out.bmp"));
    ASSERT_EQ(saved.width, 611);
    ASSERT_EQ(saved.height, 245);
    const std::vector<int> columns = Repeat(603, kDoubledColumns);
    const std::vector<int> rows = Repeat(241, kDoubledRows);
    ASSERT_EQ(columns.size(), 611u);
    ASSERT_EQ(rows.size(), 245u);
    int mismatches = 0;
    for (int y = 0; y < 245; ++y)
        for (int x = 0; x < 611; ++x)
            if (PixelOf(saved, x, y) !=
                AsSaved(window.at(4 + columns[std::size_t(x)], 4 + rows[std::size_t(y)])))
                ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

// Points of the capture and what each shows: the area's 2-pixel margin inside the source
// rectangle, the gaps, a cell's transparent corner and its opaque middle.
TEST_F(SaveTest, TheBackgroundShowsAroundTheCellsAndThroughTheirTransparentParts) {
    answers = {Path("out.bmp")};
    frmGlyphora->SaveTranslation1->Click();
    const graphics::Bitmap saved = graphics::loadBmpFile(Path("out.bmp"));
    const Pixel background = AsSaved(Rgb(kBackground));
    // Capture x 0 and 1 show inner x 2; inner x 3 and the first cell column (4) follow.
    EXPECT_EQ(PixelOf(saved, 0, 100), background);
    EXPECT_EQ(PixelOf(saved, 1, 100), background);
    EXPECT_EQ(PixelOf(saved, 2, 100), background);
    EXPECT_EQ(PixelOf(saved, 100, 0), background);
    EXPECT_EQ(PixelOf(saved, 300, 244), background);
    EXPECT_EQ(PixelOf(saved, 610, 100), background);
    // The gap between cells 1 and 2 (inner x 59 to 64): capture x 61 shows inner x 62.
    EXPECT_EQ(PixelOf(saved, 61, 30), background);
    // Cell 1 ("T") spans inner x 4 to 58 and y 5 to 59; its bottom-left 11 x 11 pixels are
    // transparent.
    EXPECT_EQ(PixelOf(saved, 5, 54), background);
    EXPECT_EQ(PixelOf(saved, 30, 30), AsSaved(Rgb(LetterColour('T'))));
    // Cell 2 ("R") in the middle.
    EXPECT_EQ(PixelOf(saved, 92, 30), AsSaved(Rgb(LetterColour('R'))));
}

TEST_F(SaveTest, FileHasTheDisplaysDepthAndTheSizeToTheByte) {
    answers = {Path("out.bmp")};
    DoubleClickInner(30, 30);
    const std::vector<std::uint8_t> bytes = readFileBytes(Path("out.bmp"));
    struct Size {
        int bits;
        std::size_t bytes;
    };
    constexpr Size kSizes[] = {{32, 598834}, {24, 449874}, {16, 299934}};
    const int bits = SavedDepth();
    const auto size = std::find_if(std::begin(kSizes), std::end(kSizes),
                                   [&](const Size& s) { return s.bits == bits; });
    ASSERT_NE(size, std::end(kSizes));
    EXPECT_EQ(bytes.size(), size->bytes);
    ASSERT_GE(bytes.size(), 54u);
    auto u16 = [&](std::size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u16(28), unsigned(bits));
    EXPECT_EQ(u16(30), 0u); // uncompressed, also at 16 bits
}

// The offscreen display of these tests is 32 bits deep; the others follow the display too.
TEST(SaveDepth, FollowsTheDisplaysColourDepth) {
    struct Case {
        int depth, bits;
    };
    constexpr Case kCases[] = {{32, 32}, {24, 32}, {16, 16}, {15, 16}, {8, 24}, {1, 24}, {0, 24}};
    for (const Case c : kCases)
        EXPECT_EQ(BitsPerPixelForDepth(c.depth), c.bits) << "depth " << c.depth;
    EXPECT_EQ(ScreenColorDepth(), QGuiApplication::primaryScreen()->depth());
}

TEST_F(SaveTest, EveryCellAndTheMenuItemSaveTheSamePicture) {
    answers = {Path("menu.bmp"), Path("cell1.bmp"), Path("corner.bmp"), Path("cell40.bmp")};
    frmGlyphora->SaveTranslation1->Click();
    DoubleClickInner(30, 30);
    // A transparent pixel of cell 1 is still cell 1.
    DoubleClickInner(5, 58);
    DoubleClickInner(600, 230);
    ASSERT_TRUE(answers.empty());
    const std::vector<std::uint8_t> menu = readFileBytes(Path("menu.bmp"));
    for (const char* name : {"cell1.bmp", "corner.bmp", "cell40.bmp"})
        EXPECT_TRUE(readFileBytes(Path(name)) == menu) << name;
}

// Copy Translation puts on the clipboard, without a dialog, the picture that a save of the same
// moment writes, pixel for pixel, at the designed width and at an odd one.
TEST_F(SaveTest, CopyPutsTheSavedPictureOnTheClipboard) {
    for (const int width : {611, 97}) {
        SCOPED_TRACE(width);
        frmGlyphora->SetClientWidth(width);
        QGuiApplication::clipboard()->setText("before");
        frmGlyphora->CopyTranslation1->Click();
        EXPECT_TRUE(proposed.empty());
        const QImage copied =
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        const std::string path = Path("w" + std::to_string(width) + ".bmp");
        answers = {path};
        frmGlyphora->SaveTranslation1->Click();
        proposed.clear();
        const graphics::Bitmap saved = graphics::loadBmpFile(path);
        ASSERT_EQ(copied.size(), QSize(saved.width, saved.height));
        int mismatches = 0;
        for (int y = 0; y < saved.height; ++y)
            for (int x = 0; x < saved.width; ++x)
                if (PixelOf(saved, x, y) != copied.pixel(x, y))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(copied.pixel(0, 100), AsSaved(Rgb(kBackground)));
        EXPECT_EQ(copied.pixel(30, 30), AsSaved(Rgb(LetterColour('T'))));
    }
    EXPECT_TRUE(errors.empty());
}

// The window is narrowed to odd widths: the capture is the area's width by its height less 4,
// and what is saved reads back to the stretched source rectangle.
TEST_F(SaveTest, SavesAtOddWidthsReadBackToTheStretchedSource) {
    for (const int width : {611, 301, 97, 13}) {
        SCOPED_TRACE(width);
        frmGlyphora->SetClientWidth(width);
        ASSERT_EQ(frmGlyphora->sbTranslation->Width(), width);
        const graphics::Image window = Grab();
        const std::string path = Path("w" + std::to_string(width) + ".bmp");
        answers = {path};
        frmGlyphora->SaveTranslation1->Click();
        EXPECT_EQ(fs::file_size(path), graphics::bmpFileSize(width, 245, SavedDepth()));
        const graphics::Bitmap saved = graphics::loadBmpFile(path);
        ASSERT_EQ(saved.width, width);
        ASSERT_EQ(saved.height, 245);
        int mismatches = 0;
        for (int y = 0; y < 245; ++y)
            for (int x = 0; x < width; ++x)
                if (PixelOf(saved, x, y) !=
                    AsSaved(window.at(4 + x * (width - 8) / width, 4 + y * 241 / 245)))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }
}

// The dialog opens after the capture: a change while it is open is not saved.
TEST_F(SaveTest, TheCaptureIsTakenBeforeTheDialogOpens) {
    TSaveDialog::SetExecutor([this](TSaveDialog& dialog) {
        frmGlyphora->sbTranslation->SetColor(clRed);
        frmGlyphora->txtText->SetText("");
        detail::WidgetOf(frmGlyphora)->repaint();
        dialog.FileName = Path("out.bmp");
        return true;
    });
    DoubleClickInner(30, 30);
    const graphics::Bitmap saved = graphics::loadBmpFile(Path("out.bmp"));
    EXPECT_EQ(PixelOf(saved, 0, 100), AsSaved(Rgb(kBackground)));
    EXPECT_EQ(PixelOf(saved, 30, 30), AsSaved(Rgb(LetterColour('T'))));
}

TEST_F(SaveTest, CancelWritesNothingAndReportsNothing) {
    const std::vector<std::string> before = Entries(dir.path());
    answers = {""};
    DoubleClickInner(30, 30);
    frmGlyphora->SaveTranslation1->Click();
    EXPECT_EQ(proposed.size(), 2u);
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(frmGlyphora->SaveDialog1->FileName.empty());
}

// ---- the dialog's memory ----

TEST_F(SaveTest, TheDialogProposesTheLastChosenPathAlsoAfterACancelOrAFailure) {
    fs::create_directory(dir.path() / "folder.bmp");
    answers = {Path("first.bmp"), "", Path("folder.bmp"), Path("second.bmp")};
    for (int i = 0; i < 5; ++i)
        DoubleClickInner(30, 30);
    EXPECT_EQ(proposed, (std::vector<std::string>{"", Path("first.bmp"), Path("first.bmp"),
                                                  Path("folder.bmp"), Path("second.bmp")}));
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file " + Path("folder.bmp") + "."});
    EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, Path("second.bmp"));
}

// ---- failures ----

TEST_F(SaveTest, ATargetThatCannotBeCreatedIsReportedWithItsPathAndLosesNothing) {
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    const fs::path readOnly = dir.write("readonly.bmp", old);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir.path() / "folder.bmp");
    const std::vector<std::string> targets = {readOnly.string(), Path("folder.bmp"),
                                              Path("no such folder/out.bmp")};
    const std::vector<std::string> before = Entries(dir.path());
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        errors.clear();
        answers = {target};
        DoubleClickInner(30, 30);
        EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file " + target + "."});
        EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, target);
    }
    EXPECT_EQ(readFileBytes(readOnly), old);
    EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder.bmp"));
    EXPECT_EQ(Entries(dir.path()), before);
}

TEST_F(SaveTest, AFullDiskIsAStreamWriteErrorAndKeepsTheOldFile) {
    const fs::path mountPoint = dir.path() / "small";
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};
    const std::vector<std::uint8_t> old(100 * 1024, 0x5A);
    const fs::path target = mountPoint / "out.bmp";
    dir.write("small/out.bmp", old);
    answers = {target.string()};
    DoubleClickInner(30, 30);
    EXPECT_EQ(errors, std::vector<std::string>{"Stream write error."});
    EXPECT_EQ(readFileBytes(target), old);
    EXPECT_EQ(Entries(mountPoint), std::vector<std::string>{"out.bmp"});
    // The window goes on: a save elsewhere works.
    errors.clear();
    answers = {Path("out.bmp")};
    DoubleClickInner(30, 30);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::exists(Path("out.bmp")));
}

// ---- Qt's own dialog ----

class RealSaveDialogTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        TSaveDialog::SetExecutor({});
    }
    static QLineEdit* NameBox(QFileDialog* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    ModalWatchdog watchdog;
};

TEST_F(RealSaveDialogTest, OpensWithTheSettingsOfTheWindowAndProposesTheLastPath) {
    fs::create_directory(dir.path() / "shots");
    frmGlyphora->SaveDialog1->FileName = (dir.path() / "shots" / "last.bmp").string();
    bool seen = false;
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Bitmap Files (*.bmp)"});
        EXPECT_EQ(dialog->selectedNameFilter(), "Bitmap Files (*.bmp)");
        EXPECT_EQ(dialog->defaultSuffix(), "bmp");
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog->isSizeGripEnabled());
        EXPECT_EQ(dialog->windowTitle(), "Save As");
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
                  (dir.path() / "shots").string());
        ASSERT_NE(NameBox(dialog), nullptr);
        EXPECT_EQ(NameBox(dialog)->text(), "last.bmp");
        // Centred across the monitor, a third of the free height above.
        const QRect area = detail::WidgetOf(frmGlyphora)->screen()->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        EXPECT_EQ(frame.left(), area.left() + std::max((area.width() - frame.width()) / 2, 0));
        EXPECT_EQ(frame.top(), area.top() + std::max((area.height() - frame.height()) / 3, 0));
        dialog->reject();
    });
    DoubleClickInner(30, 30);
    EXPECT_TRUE(seen);
    EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, (dir.path() / "shots" / "last.bmp").string());
    EXPECT_TRUE(fs::is_empty(dir.path() / "shots"));
    EXPECT_TRUE(errors.empty());
}

// Names typed into the dialog, and the file each becomes.
struct TypedName {
    const char* typed;
    const char* saved;
};

void PrintTo(const TypedName& n, std::ostream* os) {
    *os << '"' << n.typed << "\" -> \"" << n.saved << '"';
}

std::string TypedNameName(const ::testing::TestParamInfo<TypedName>& info) {
    std::string name = info.param.typed;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ExtensionTest : public RealSaveDialogTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(ExtensionTest, BmpIsAddedOnlyToANameWithoutAnExtension) {
    const TypedName c = GetParam();
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        TypeAndEnter(NameBox(dialog), QString::fromUtf8(c.typed));
    });
    DoubleClickInner(30, 30);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, Path(c.saved));
    // Whatever the name, the file is a BMP file.
    const graphics::Bitmap saved = graphics::loadBmpFile(Path(c.saved));
    EXPECT_EQ(saved.width, 611);
    EXPECT_EQ(saved.height, 245);
}

INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         ::testing::Values(TypedName{"plain", "plain.bmp"},
                                           TypedName{"shot.bmp", "shot.bmp"},
                                           TypedName{"shot.BMP", "shot.BMP"},
                                           TypedName{"photo.png", "photo.png"},
                                           TypedName{"two.dots.txt", "two.dots.txt"},
                                           TypedName{"with blank", "with blank.bmp"}),
                         TypedNameName);

TEST_F(RealSaveDialogTest, AnExistingFileIsReplacedOnlyOnceTheUserConfirms) {
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    dir.write("there.bmp", old);
    int prompts = 0;
    auto answer = [&](QMessageBox::StandardButton button) {
        return [&, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            ++prompts;
            EXPECT_TRUE(box->text().contains("there.bmp")) << box->text().toStdString();
            box->button(button)->click();
        };
    };
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        // First No: the dialog stays open and the file as it was; then Yes.
        WhenModal(answer(QMessageBox::No), dialog);
        TypeAndEnter(NameBox(dialog), "there");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(readFileBytes(Path("there.bmp")), old);
        WhenModal(answer(QMessageBox::Yes), dialog);
        TypeAndEnter(NameBox(dialog), "there.bmp");
    });
    DoubleClickInner(30, 30);
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(graphics::loadBmpFile(Path("there.bmp")).width, 611);
}

TEST_F(RealSaveDialogTest, CancelInTheDialogWritesNothing) {
    const std::vector<std::string> before = Entries(dir.path());
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        NameBox(dialog)->setText("typed.bmp");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    frmGlyphora->SaveTranslation1->Click();
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(frmGlyphora->SaveDialog1->FileName.empty());
}

// Qt's dialogs keep what they remember (folders, history, view, custom colours) in a settings file
// of Qt's; here no such file can be made anywhere, so even a run that is killed leaves none.
TEST_F(RealSaveDialogTest, QtsDialogMemoryNeverReachesTheDisk) {
    const fs::path config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    const fs::path userFile = config / "QtProject.conf";
    std::error_code ec;
    const auto before = fs::last_write_time(userFile, ec);
    const bool existed = !ec;

    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        TypeAndEnter(NameBox(dialog), "memory");
    });
    DoubleClickInner(30, 30);
    ASSERT_TRUE(fs::exists(Path("memory.bmp")));

    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    qt.sync();
    const fs::path qtFile = qt.fileName().toStdString();
    EXPECT_FALSE(fs::exists(qtFile)) << qtFile;
    EXPECT_FALSE(fs::is_directory(qtFile.parent_path())) << qtFile;
    const auto after = fs::last_write_time(userFile, ec);
    EXPECT_EQ(!ec, existed);
    if (existed && !ec) {
        EXPECT_EQ(after, before);
    }
}

// The dialog tells file types by name: listing a folder of the kernel's, where reading some files
// waits for ever (/proc/kmsg, for the superuser), neither hangs it nor the program.
TEST_F(RealSaveDialogTest, AKernelFolderIsListedWithoutReadingItsFiles) {
    // As after a save to /proc was refused: the dialog opens there.
    frmGlyphora->SaveDialog1->FileName = "/proc/glyphora.bmp";
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        QTest::qWait(1500);
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        TypeAndEnter(NameBox(dialog), "after-proc");
    });
    DoubleClickInner(30, 30);
    EXPECT_TRUE(fs::exists(Path("after-proc.bmp")));
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace glyphora::test
