// The store at close, whole: the form-storage component of the real main window writing its
// twelve values as one update of the registry file (the settings key opened, the section
// created, the values written, the file read once and replaced once). Four cases of the store
// alone: a close with the registry file gone, so that the settings key, the section and every
// value are new; a close after the window was moved and the text changed, which changes three
// values; a close after a run in which nothing changed, which only reads; and a close with a
// value of 10 MB elsewhere in the file, which every read and replacement of the file carries.
// A fifth runs a whole start and close beside many keys of other programs.
//
// The registry file lies in a folder made in the current folder, so run it from a folder on the
// disk whose speed matters (the build folder will do):
//   cd build && ./bench/glyphora_bench_form_storage
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench_folder.h"
#include "foreign_keys.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"
#include "mainwindow/uGlyphora.h"
#include "settings/form_storage.h"
#include "toolkit/qt/native.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace glyphora {
namespace {

namespace fs = std::filesystem;

// The program's folder, with a picture folder that holds the blank picture alone (so that the
// window renders without an error), and the settings folder beside it.
class ProgramFolder {
public:
    ProgramFolder() {
        graphics::Bitmap blank;
        blank.width = blank.height = 5;
        blank.pixels.assign(25, graphics::rgb(192, 192, 192));
        fs::create_directories(folder_.path() / "img");
        const auto bytes = graphics::encodeBmp(blank, 24);
        std::ofstream(folder_.path() / "img" / "blank.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
    }
    std::string exeFolder() const { return folder_.path().string() + "/"; }
    fs::path registryFile() const {
        return folder_.path() / "config" / "glyphora" / "registry.reg";
    }

private:
    bench::BenchFolder folder_;
};

// What the error boxes would have shown; a store that reports a failure measures nothing.
std::string reported;

// The main window, shown (so restored) over the registry file of the program's folder.
class ShownWindow {
public:
    explicit ShownWindow(const ProgramFolder& folder) {
        reported.clear();
        Application->SetExeFolder(folder.exeFolder());
        Application->SetErrorBox(
            [](const std::string&, const std::string& message) { reported += message + "\n"; });
        Application->CreateForm(frmGlyphora);
        frmGlyphora->Show();
        QApplication::processEvents();
    }
    ~ShownWindow() {
        // Taken out of the way first, so that the destruction stores nothing more.
        frmGlyphora->FormStorage1->Active = false;
        frmGlyphora->Free();
        frmGlyphora = nullptr;
        Application->SetErrorBox({});
        Application->SetExeFolder({});
    }
};

// False, with the benchmark ended, when the store or anything before it reported an error.
bool Store(benchmark::State& state) {
    frmGlyphora->FormStorage1->SaveFormPlacement();
    if (reported.empty())
        return true;
    state.SkipWithError(("error box: " + reported).c_str());
    return false;
}

void BM_StoreAtFirstClose(benchmark::State& state) {
    ProgramFolder folder;
    ShownWindow window(folder);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder.registryFile());
        state.ResumeTiming();
        if (!Store(state))
            break;
    }
}
BENCHMARK(BM_StoreAtFirstClose)->Unit(benchmark::kMillisecond);

void BM_StoreAfterMovingAndTyping(benchmark::State& state) {
    ProgramFolder folder;
    ShownWindow window(folder);
    if (!Store(state))
        return;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        detail::WidgetOf(frmGlyphora)->move(100 + round % 2, 100);
        frmGlyphora->txtText->SetText(round % 2 ? "ODD" : "EVEN");
        state.ResumeTiming();
        if (!Store(state))
            break;
    }
}
BENCHMARK(BM_StoreAfterMovingAndTyping)->Unit(benchmark::kMillisecond);

void BM_StoreWithNothingChanged(benchmark::State& state) {
    ProgramFolder folder;
    ShownWindow window(folder);
    if (!Store(state))
        return;
    for (auto _ : state)
        if (!Store(state))
            break;
}
BENCHMARK(BM_StoreWithNothingChanged)->Unit(benchmark::kMillisecond);

// A settings file that also holds a value of 10 MB (another program's, in a key of its own):
// every read and every replacement of the file carries it, so the store costs what its number
// of file reads and replacements costs.
void BM_StoreBesideA10MbValue(benchmark::State& state) {
    ProgramFolder folder;
    ShownWindow window(folder);
    settings::Registry(folder.registryFile())
        .writeString("Software\\Other", "Big", std::string(10 * 1024 * 1024, 'A'));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frmGlyphora->txtText->SetText(++round % 2 ? "ODD" : "EVEN");
        state.ResumeTiming();
        if (!Store(state))
            break;
    }
}
BENCHMARK(BM_StoreBesideA10MbValue)->Unit(benchmark::kMillisecond);

// A whole start and close of the window in a settings file shared with many keys of other
// programs (the argument; 0 is the figure to compare with): the restore's reads, the render, and
// a store whose changed text replaces the file.
void BM_StartAndCloseBesideForeignKeys(benchmark::State& state) {
    ProgramFolder folder;
    bench::writeForeignKeys(folder.registryFile(), int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ShownWindow window(folder);
        frmGlyphora->txtText->SetText(++round % 2 ? "ODD" : "EVEN");
        if (!Store(state))
            break;
    }
}
BENCHMARK(BM_StartAndCloseBesideForeignKeys)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace glyphora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    glyphora::TApplication application;
    application.SetTitle("Glyphora");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
