#include "render_cli/run.h"

#include "core/errors.h"
#include "graphics/file_save.h"
#include "render_cli/renderer.h"

#include <istream>
#include <ostream>
#include <vector>

namespace glyphora::render_cli {
namespace {

enum class LineRead { Whole, Cut, End };

// More than any layout draws: the window's takes 40 characters, the fit layout refuses a text of
// a few ten thousand. A longer line is cut here rather than held whole; a character split by
// the cut decodes as U+FFFD at the end, past what is drawn.
constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;

// The next line, without its line break (\n, or \r\n); one longer than kMaxLineBytes is cut
// there and the rest of it skipped without being kept.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool cut = false;
    bool any = false;
    try {
        for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
            any = true;
            if (c == '\n')
                break;
            if (line.size() < kMaxLineBytes)
                line += char(c);
            else
                cut = true;
        }
    } catch (...) {
        in.setstate(std::ios::badbit);
    }
    if (!any) {
        in.setstate(std::ios::eofbit);
        return LineRead::End;
    }
    if (!cut && line.ends_with('\r'))
        line.pop_back();
    return cut ? LineRead::Cut : LineRead::Whole;
}

} // namespace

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

int runRender(const RenderOptions& options, const std::string& folder,
              const std::string& shownFolder, RunStreams streams) {
    Renderer renderer(options, folder, shownFolder);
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

    // Line by line, so that memory stays bounded and the first pictures appear while the input
    // still comes; the progress therefore counts lines, having no end to measure against.
    int status = 0;
    std::string line;
    long long number = 0;
    for (LineRead read; (read = readLine(streams.in, line)) != LineRead::End;) {
        ++number;
        if (read == LineRead::Cut) {
            if (streams.progress)
                streams.err << "\r\033[K";
            streams.err << kProgramName << ": line " << number << ": longer than " << kMaxLineBytes
                        << " bytes; the rest of it is skipped\n";
        }
        try {
            make(line, options.numbered.forLine(number));
        } catch (const std::exception& e) {
            if (streams.progress)
                streams.err << "\r\033[K";
            report("line " + std::to_string(number) + ": ", e);
            status = kExitFailed;
        }
        if (streams.progress)
            streams.err << "\r" << number << (number == 1 ? " picture" : " pictures") << std::flush;
    }
    if (streams.progress && number > 0)
        streams.err << '\n';
    if (streams.in.bad()) {
        streams.err << kProgramName << ": cannot read the lines: standard input gave an error"
                    << (number > 0 ? " after line " + std::to_string(number) : std::string())
                    << '\n';
        return kExitFailed;
    }
    return status;
}

} // namespace glyphora::render_cli
