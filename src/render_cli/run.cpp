#include "render_cli/run.h"

#include "core/errors.h"
#include "core/file_error.h"
#include "core/unicode.h"
#include "graphics/file_save.h"
#include "render/layout.h"
#include "render_cli/progress.h"
#include "render_cli/renderer.h"

#include <cerrno>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

namespace glyphora::render_cli {
namespace {

// The warning for a text longer than the window's cells, which the window layout cuts.
std::optional<std::string> cutWarning(const RenderOptions& options, std::string_view text) {
    const std::size_t count = unicode::codePointCount(text);
    if (options.layout != Layout::Window || count <= std::size_t(render::kCellCount))
        return std::nullopt;
    return "warning: the text has " + std::to_string(count) +
           " characters; the window layout shows the first " + std::to_string(render::kCellCount) +
           " (use --layout fit for all)";
}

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
    errno = 0;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.flush();
    if (!out)
        throw EWriteError("standard output", errno);
}

// The message after "glyphora-render: ": a file that cannot be written by its name and the
// system's reason, any other failure by the window's own message.
std::string describeFailure(const std::exception& e) {
    if (const auto* link = dynamic_cast<const EUntrustedLink*>(&e))
        return "cannot create " + link->path() + ": " + EUntrustedLink::kReason;
    if (const auto* create = dynamic_cast<const EFCreateError*>(&e))
        return fileErrorMessage(FileAccess::Create, create->path(), create->systemError());
    if (const auto* write = dynamic_cast<const EWriteError*>(&e); write && !write->path().empty())
        return fileErrorMessage(FileAccess::Write, write->path(), write->systemError());
    return e.what();
}

int runRender(const RenderOptions& options, const std::string& folder,
              const std::string& shownFolder, RunStreams streams) {
    Renderer renderer(options, folder, shownFolder);
    ProgressLine progress(streams.err, streams.progressColumns);
    const bool showProgress = bool(streams.progressColumns);
    auto say = [&](const std::string& where, const std::string& message) {
        progress.clear();
        streams.err << kProgramName << ": " << where << message << '\n';
    };
    if (options.text) {
        try {
            if (auto warning = cutWarning(options, *options.text))
                say("", *warning);
            writeOutput(options.output, renderer.render(*options.text), streams.out);
            return 0;
        } catch (const std::exception& e) {
            say("", describeFailure(e));
            return kExitFailed;
        }
    }

    // Line by line, so that memory stays bounded and the first pictures appear while the input
    // still comes; the progress therefore counts lines, having no end to measure against. The
    // files are flushed to disk a group at a time: when the group is full, when no further line
    // is there to read yet, and before any message about a line, so that the messages keep the
    // order of the lines.
    int status = 0;
    std::string line;
    long long number = 0;
    graphics::OutputGroup outputs;
    std::vector<long long> waiting; // the lines whose files wait in outputs
    auto finishGroup = [&] {
        const std::vector<std::exception_ptr> failures = outputs.commit();
        for (std::size_t i = 0; i < failures.size(); ++i) {
            if (!failures[i])
                continue;
            try {
                std::rethrow_exception(failures[i]);
            } catch (const std::exception& e) {
                say("line " + std::to_string(waiting[i]) + ": ", describeFailure(e));
                status = kExitFailed;
            }
        }
        waiting.clear();
    };
    for (LineRead read; (read = readLine(streams.in, line)) != LineRead::End;) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (read == LineRead::Cut) {
            finishGroup();
            say(where, "longer than " + std::to_string(kMaxLineBytes) +
                           " bytes; the rest of it is skipped");
        }
        const std::string path = options.numbered.forLine(number);
        try {
            if (auto warning = cutWarning(options, line)) {
                finishGroup();
                say(where, *warning);
            }
            if (outputs.save(path, renderer.render(line)))
                waiting.push_back(number);
        } catch (const std::exception& e) {
            finishGroup();
            say(where, describeFailure(e));
            status = kExitFailed;
        }
        if (outputs.full() || streams.in.rdbuf()->in_avail() <= 0)
            finishGroup();
        if (showProgress)
            progress.show(number, path);
    }
    finishGroup();
    progress.finish();
    if (streams.in.bad()) {
        streams.err << kProgramName << ": cannot read the lines: standard input gave an error"
                    << (number > 0 ? " after line " + std::to_string(number) : std::string())
                    << '\n';
        return kExitFailed;
    }
    return status;
}

} // namespace glyphora::render_cli
