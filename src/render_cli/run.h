// One run of glyphora-render once its command line is read: the picture of the text, or a
// picture for every line of the input, each written whole or not at all.
#pragma once

#include "render_cli/options.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace glyphora::render_cli {

struct RunStreams {
    std::istream& in;  // the lines of a batch
    std::ostream& out; // the picture written to "-"
    std::ostream& err; // messages, and the count of pictures made
    // The width of the terminal that err shows, for the count of pictures made; empty when the
    // count is not shown.
    std::function<int()> progressColumns;
};

// Makes and writes the pictures from the picture folder (ending in a slash). A picture that
// cannot be made or written is reported on err, "glyphora-render: " and the window's message,
// or for a file that cannot be written its name and the system's reason, in a batch with
// "line N: " before it; the other lines are still made. A text that the window layout cuts is
// drawn with a warning. Returns 0, or kExitFailed when any picture failed.
int runRender(const RenderOptions& options, const std::string& folder, RunStreams streams);

} // namespace glyphora::render_cli
