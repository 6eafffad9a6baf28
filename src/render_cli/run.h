// One run of glyphora-render once its command line is read: the picture of the text, or a
// picture for every line of the input, each written whole or not at all.
#pragma once

#include "render_cli/options.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace glyphora::render_cli {

// Writes bytes to the file at path, replaced whole, or to out for "-".
void writeOutput(const std::string& path, const std::vector<std::uint8_t>& bytes,
                 std::ostream& out);

// The message after "glyphora-render: " for a failure: a file that cannot be written by its
// name and the system's reason, any other failure by the window's own message.
std::string describeFailure(const std::exception& e);

struct RunStreams {
    std::istream& in;  // the lines of a batch
    std::ostream& out; // the picture written to "-"
    std::ostream& err; // messages, and the count of pictures made
    // The width of the terminal that err shows, for the count of pictures made; empty when the
    // count is not shown.
    std::function<int()> progressColumns;
};

// Makes and writes the pictures from the picture folder (ending in a slash; shownFolder is the
// same folder as messages name it). A picture that cannot be made or written is reported on err,
// "glyphora-render: " and the window's message (after the picture file's name when the message
// does not name it), in a batch with "line N: " before it; the other lines are still made.
// Returns 0, or kExitFailed when any picture failed.
int runRender(const RenderOptions& options, const std::string& folder,
              const std::string& shownFolder, RunStreams streams);

} // namespace glyphora::render_cli
