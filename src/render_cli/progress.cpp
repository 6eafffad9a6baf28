/*
 * Keeps one line of progress on the terminal by drawing each count over the last, cut to the
 * terminal's width, until clear wipes it or finish leaves it standing; both do nothing when no
 * line is shown.
 */
#include "render_cli/progress.h"

#include "core/unicode.h"

#include <ostream>
#include <string_view>
#include <utility>

namespace glyphora::render_cli {
namespace {

constexpr int kAssumedColumns = 80;
constexpr char32_t kFirstWide = 0x1100;

} // namespace

bool progressWanted(bool errorIsTerminal, const char* noColor, const char* term) {
    const bool plainAsked =
        (noColor && *noColor) || (term && std::string_view(term) == std::string_view("dumb"));
    return errorIsTerminal && !plainAsked;
}

std::string fittedToColumns(const std::string& text, int columns) {
    std::u32string fitted;
    int used = 0;
    for (char32_t c : unicode::fromUtf8(text)) {
        // Counting everything from kFirstWide up as two columns may cut a line early, but does not
        // let wide letters overrun it.
        const int width = c >= kFirstWide ? 2 : 1;
        if (used + width > columns)
            break;
        used += width;
        fitted += c < 0x20 || c == 0x7F ? U'?' : c;
    }
    return unicode::toUtf8(fitted);
}

ProgressLine::ProgressLine(std::ostream& err, std::function<int()> columns)
    : err_(err), columns_(std::move(columns)) {}

void ProgressLine::show(long long count, const std::string& lastName) {
    const int columns = columns_ ? columns_() : 0;
    const std::string line =
        std::to_string(count) + (count == 1 ? " picture" : " pictures") + ", the last " + lastName;
    // One column stays free, 79 of 80: a line that wrapped would leave its first row behind, as \r
    // returns only to the start of the current row.
    err_ << '\r' << fittedToColumns(line, (columns > 0 ? columns : kAssumedColumns) - 1) << "\033[K"
         << std::flush;
    shown_ = true;
}

void ProgressLine::clear() {
    if (shown_)
        err_ << "\r\033[K";
    shown_ = false;
}

void ProgressLine::finish() {
    if (shown_)
        err_ << '\n';
    shown_ = false;
}

} // namespace glyphora::render_cli
