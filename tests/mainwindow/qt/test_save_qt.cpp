// Saving the translation where Qt or the system takes part: the depth of Qt's screen, the
// clipboard's picture, a repaint before the dialog, failing file systems and Qt's own dialog.
#include "core/errors.h"
#include "dialog_driver.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "save_fixture.h"
#include "support/png_file.h"
#include "toolkit/graphics.h"

#include "toolkit/qt/native.h"

#include <QClipboard>
#include <QComboBox>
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

TEST(SaveDepth, FollowsTheDisplaysColourDepth) {
    struct Case {
        int depth, bits;
    };
    constexpr Case kCases[] = {{32, 32}, {24, 32}, {16, 16}, {15, 16}, {8, 24}, {1, 24}, {0, 24}};
    for (const Case c : kCases)
        EXPECT_EQ(BitsPerPixelForDepth(c.depth), c.bits) << "depth " << c.depth;
    EXPECT_EQ(ScreenColorDepth(), QGuiApplication::primaryScreen()->depth());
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
    // Moves the file type box to the next type (Down) or the one before (Up), as the keyboard
    // does.
    static void ChooseType(QFileDialog* dialog, Qt::Key key) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, key);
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
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Bitmap Files (*.bmp)", "PNG image (*.png)"}));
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
    // Whatever the name but .png, the file is a BMP file.
    const graphics::Bitmap saved = graphics::loadBmpFile(Path(c.saved));
    EXPECT_EQ(saved.width, 611);
    EXPECT_EQ(saved.height, 245);
}

INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         ::testing::Values(TypedName{"plain", "plain.bmp"},
                                           TypedName{"shot.bmp", "shot.bmp"},
                                           TypedName{"shot.BMP", "shot.BMP"},
                                           TypedName{"two.dots.txt", "two.dots.txt"},
                                           TypedName{"with blank", "with blank.bmp"}),
                         TypedNameName);

// With the PNG type chosen in the dialog a name without an extension gets .png, and the next
// dialog opens with that type; a .png name under the BMP type is a PNG file as well.
TEST_F(RealSaveDialogTest, ThePngTypeGivesAPlainNamePngAndIsKeptForTheNextSave) {
    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(dir.folder()));
        ChooseType(dialog, Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter(), "PNG image (*.png)");
        EXPECT_EQ(dialog->defaultSuffix(), "png");
        TypeAndEnter(NameBox(dialog), "plain");
    });
    DoubleClickInner(30, 30);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(frmGlyphora->SaveDialog1->FileName, Path("plain.png"));
    EXPECT_EQ(frmGlyphora->SaveDialog1->FilterIndex, 2);
    EXPECT_EQ(readPngFile(Path("plain.png")).width, 611);

    WhenDialog<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->selectedNameFilter(), "PNG image (*.png)");
        ChooseType(dialog, Qt::Key_Up);
        EXPECT_EQ(dialog->selectedNameFilter(), "Bitmap Files (*.bmp)");
        EXPECT_EQ(dialog->defaultSuffix(), "bmp");
        TypeAndEnter(NameBox(dialog), "photo.png");
    });
    DoubleClickInner(30, 30);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(frmGlyphora->SaveDialog1->FilterIndex, 1);
    EXPECT_TRUE(readPngFile(Path("photo.png")).pixels == readPngFile(Path("plain.png")).pixels);
}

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

// The window is narrowed to odd widths, down to ones narrower than Windows lets a window be: the
// capture is the area's width by its height less 4, and what is saved reads back to the stretched
// source rectangle.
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

} // namespace
} // namespace glyphora::test
