// glyphora-render's runs over a whole picture folder rather than a text: --check, which reports
// what the folder holds, and --sheet, which draws every picture in it.
#pragma once

#include "render_cli/options.h"
#include "render_cli/run.h"

#include <string>

namespace glyphora::render_cli {

// Writes the report to streams.out; returns 0 when every picture reads and blank.bmp is there,
// else kExitFailed. folder ends in a separator; shownFolder is the same folder as messages name
// it.
int runCheck(const std::string& folder, const std::string& shownFolder, RunStreams streams);

// Writes the sheet to options.output: every picture that a text shows, in the code-point order
// of its characters, then the sequences. A picture that does not read, or a folder without
// pictures, is reported on streams.err and writes nothing; returns 0 or kExitFailed.
int runSheet(const RenderOptions& options, const std::string& folder,
             const std::string& shownFolder, RunStreams streams);

} // namespace glyphora::render_cli
