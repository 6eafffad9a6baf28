// The main window's figures: a keystroke to the repainted cells with the default picture set (also
// beside an empty sequences/ subfolder and beside 200 sequence pictures) and with 40 different
// pictures of 2048 x 2048 at 32 bits, the resident memory with those shown,
// and the time from the program's start to its first painted window.
//
// Runs on the platform that QT_QPA_PLATFORM or DISPLAY give (under Xvfb: DISPLAY=:N), else
// offscreen. The settings are kept in a temporary folder, removed at the end.
#include "app/startup.h"
#include "bench_folder.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"
#include "mainwindow/uGlyphora.h"
#include "toolkit/qt/native.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace glyphora {
namespace {

constexpr const char* kProbeFlag = "--first-paint-probe";

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void Key(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The window over a picture folder, its text set and rendered once.
void OpenWindow(const std::string& exeFolder, const std::string& text) {
    Application->SetExeFolder(exeFolder);
    Application->SetErrorBox([](const std::string&, const std::string& message) {
        throw std::runtime_error("error box: " + message);
    });
    Application->CreateForm(frmGlyphora);
    frmGlyphora->Show();
    frmGlyphora->txtText->SetText(text);
    frmGlyphora->txtText->SetFocus();
    QApplication::processEvents();
}

void CloseWindow() {
    frmGlyphora->Free();
    frmGlyphora = nullptr;
}

// One keystroke that edits the text's end (a backspace, then the character back), then the
// picture area repainted at once.
void Keystrokes(benchmark::State& state, const QString& last) {
    QWidget* edit = detail::WidgetOf(frmGlyphora->txtText);
    QWidget* area = detail::WidgetOf(frmGlyphora->sbTranslation);
    // Every keystroke must have rendered, or the figure would mean nothing.
    std::int64_t renders = 0;
    const TNotifyEvent render = frmGlyphora->txtText->OnChange;
    frmGlyphora->txtText->OnChange = [&renders, render](TObject* Sender) {
        ++renders;
        render(Sender);
    };
    bool erase = true;
    for (auto _ : state) {
        if (erase)
            Key(edit, Qt::Key_Backspace, {});
        else
            Key(edit, Qt::Key_unknown, last);
        area->repaint();
        erase = !erase;
    }
    if (renders != state.iterations())
        state.SkipWithError("a keystroke did not render");
}

// The folder that holds the default picture folder: the program's own.
std::string DefaultPictureFolderOwner() {
    return std::filesystem::path(GLYPHORA_IMG_DIR).parent_path().string() + "/";
}

void BM_KeystrokeDefaultPictures(benchmark::State& state) {
    OpenWindow(DefaultPictureFolderOwner(), "TRANSLATOR    BY      TALVEN    DESIGN");
    Keystrokes(state, QStringLiteral("N"));
    CloseWindow();
}
BENCHMARK(BM_KeystrokeDefaultPictures)->Unit(benchmark::kMillisecond);

// The default pictures copied into a folder of their own with a sequences/ subfolder holding
// the first `count` of the two-letter sequences AA, AB, ... (a copy of A.bmp each): the default
// text holds several of them (AN, AT, BY, DE ...), so a keystroke both lists and matches them.
std::string SequenceFolder(int count) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("glyphora-bench-sequences-" + std::to_string(count));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "img" / "sequences");
    for (const auto& entry : std::filesystem::directory_iterator(GLYPHORA_IMG_DIR))
        std::filesystem::copy_file(entry.path(), root / "img" / entry.path().filename());
    for (int i = 0; i < count; ++i) {
        const std::string name{char('A' + i / 26), char('A' + i % 26)};
        std::filesystem::copy_file(std::filesystem::path(GLYPHORA_IMG_DIR) / "A.bmp",
                                   root / "img" / "sequences" / (name + ".bmp"));
    }
    // As a folder that has been still for a while: its listing is then kept between keystrokes.
    const auto sequences = root / "img" / "sequences";
    std::filesystem::last_write_time(sequences, std::filesystem::last_write_time(sequences) -
                                                    std::chrono::hours(1));
    return root.string() + "/";
}

void KeystrokesWithSequences(benchmark::State& state, int count) {
    const std::string folder = SequenceFolder(count);
    OpenWindow(folder, "TRANSLATOR    BY      TALVEN    DESIGN");
    Keystrokes(state, QStringLiteral("N"));
    CloseWindow();
    std::filesystem::remove_all(folder);
}

void BM_KeystrokeEmptySequenceFolder(benchmark::State& state) {
    KeystrokesWithSequences(state, 0);
}
BENCHMARK(BM_KeystrokeEmptySequenceFolder)->Unit(benchmark::kMillisecond);

void BM_Keystroke200SequencePictures(benchmark::State& state) {
    KeystrokesWithSequences(state, 200);
}
BENCHMARK(BM_Keystroke200SequencePictures)->Unit(benchmark::kMillisecond);

// 40 pictures of 2048 x 2048 at 32 bits, each its own colours, named by 40 characters.
const std::string& BigPictureFolder() {
    static const std::string folder = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "glyphora-bench-big";
        std::filesystem::create_directories(root / "img");
        const std::string names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto path = root / "img" / (std::string(1, names[i]) + ".bmp");
            if (std::filesystem::exists(path))
                continue;
            graphics::Bitmap b;
            b.width = b.height = 2048;
            b.pixels.resize(std::size_t(b.width) * std::size_t(b.height));
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    b.pixels[std::size_t(y) * 2048 + std::size_t(x)] =
                        ((x / 64 + y / 64) % 2)
                            ? graphics::rgb(255, 255, 255)
                            : graphics::rgb(std::uint8_t(i * 6), std::uint8_t(255 - i * 6), 128);
            const auto bytes = graphics::encodeBmp(b, 32);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        std::ofstream(root / "img" / "blank.bmp", std::ios::binary)
            .write("", 0); // an empty picture: the big ones are what is measured
        return root.string() + "/";
    }();
    return folder;
}

void BM_KeystrokeBigPictures(benchmark::State& state) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&";
    OpenWindow(BigPictureFolder(), text);
    state.counters["RSS_MB_40_shown"] = ResidentMegabytes();
    Keystrokes(state, QStringLiteral("&"));
    state.counters["RSS_MB_after"] = ResidentMegabytes();
    CloseWindow();
}
BENCHMARK(BM_KeystrokeBigPictures)->Unit(benchmark::kMillisecond);

// The program's own start-up in a fresh process (this executable as a probe), timed from just
// before the process is spawned to the end of the main window's first paint.
void BM_StartToFirstPaint(benchmark::State& state) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("no /proc/self/exe");
        return;
    }
    self[n] = '\0';
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {self, const_cast<char*>(kProbeFlag), nullptr};
        pid_t pid = 0;
        const std::int64_t start = MonotonicNs();
        const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("spawn");
            return;
        }
        char buffer[64] = {};
        const ssize_t got = read(out[0], buffer, sizeof buffer - 1);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got <= 0) {
            state.SkipWithError("the probe reported nothing");
            return;
        }
        state.SetIterationTime(double(std::atoll(buffer) - start) / 1e9);
    }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The probe: starts the program as main() does and reports when the window's first paint is
// done (the first zero-time timer after it runs once the paint has been flushed).
class FirstPaintProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && frmGlyphora &&
            watched == detail::WidgetOf(frmGlyphora)) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                Application->Terminate();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int RunProbe(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    FirstPaintProbe probe;
    qtApplication.installEventFilter(&probe);
    TApplication application;
    // The probe lives in bench/; the program's pictures lie beside the program.
    application.SetExeFolder(DefaultPictureFolderOwner());
    StartGlyphora();
    Application->Run();
    return 0;
}

} // namespace
} // namespace glyphora

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == glyphora::kProbeFlag)
        return glyphora::RunProbe(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows, and the probes started from here, restore from and store into a settings
    // folder of the run's own, never the user's, nor read the user's own pictures.
    const glyphora::bench::BenchFolder settings(std::filesystem::temp_directory_path());
    ::setenv("XDG_CONFIG_HOME", settings.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", settings.path().c_str(), 1);
    QApplication qtApplication(argc, argv);
    glyphora::TApplication application;
    application.SetTitle("Glyphora");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
