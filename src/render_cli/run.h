// One run of glyphora-render once its command line is read: the picture of the text, or a
// picture for every line of the input, each written whole or not at all.
#pragma once

#include "render_cli/options.h"

#include <iosfwd>
#include <string>

namespace glyphora::render_cli {

struct RunStreams {
    std::istream& in;  // the lines of a batch
    std::ostream& out; // the picture written to "-"
    std::ostream& err; // messages, and the count of pictures made
    bool progress;     // whether err is a terminal that may show the count of pictures made
};

// Makes and writes the pictures from the picture folder (ending in a slash). A picture that
// cannot be made or written is reported on err, "glyphora-render: " and the window's message,
// in a batch with "line N: " before it; the other lines are still made. Returns 0, or
// kExitFailed when any picture failed.
int runRender(const RenderOptions& options, const std::string& folder, RunStreams streams);

} // namespace glyphora::render_cli
