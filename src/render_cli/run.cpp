#include "render_cli/run.h"

#include "core/errors.h"
#include "graphics/file_save.h"
#include "render_cli/renderer.h"

#include <istream>
#include <ostream>
#include <vector>

namespace glyphora::render_cli {
namespace {

constexpr int kProgressWidth = 40;

void writeOutput(const std::string& path, const std::vector<std::uint8_t>& bytes,
                 std::ostream& out) {
    if (path != "-") {
        graphics::saveOutputFile(path, bytes);
        return;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.flush();
    if (!out)
        throw EWriteError();
}

void showProgress(std::ostream& err, std::size_t done, std::size_t total) {
    const std::size_t filled = done * kProgressWidth / total;
    err << "\r[" << std::string(filled, '#') << std::string(kProgressWidth - filled, ' ') << "] "
        << done << '/' << total << std::flush;
}

} // namespace

int runRender(const RenderOptions& options, const std::string& folder, RunStreams streams) {
    Renderer renderer(options, folder);
    auto report = [&streams](const std::string& where, const std::exception& e) {
        streams.err << kProgramName << ": " << where << e.what() << '\n';
    };
    auto make = [&](std::string_view text, const std::string& path) {
        writeOutput(path, renderer.render(text), streams.out);
    };

    if (options.text) {
        try {
            make(*options.text, options.output);
            return 0;
        } catch (const std::exception& e) {
            report("", e);
            return kExitFailed;
        }
    }

    // Read whole first, so that the progress bar knows its length.
    std::vector<std::string> lines;
    for (std::string line; std::getline(streams.in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
    }
    const bool progress = streams.progress && lines.size() > kProgressMinLines;
    int status = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long long number = (long long)i + 1;
        try {
            make(lines[i], options.numbered.forLine(number));
        } catch (const std::exception& e) {
            if (progress)
                streams.err << "\r\033[K";
            report("line " + std::to_string(number) + ": ", e);
            status = kExitFailed;
        }
        if (progress)
            showProgress(streams.err, i + 1, lines.size());
    }
    if (progress)
        streams.err << '\n';
    return status;
}

} // namespace glyphora::render_cli
