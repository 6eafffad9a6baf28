#include "core/standard_streams.h"

namespace glyphora::cli {

// A closed stream is no handle on Windows, never a number that a file opened later reuses:
// writes to it fail and are ignored.
void openClosedStandardStreams() {}

} // namespace glyphora::cli
