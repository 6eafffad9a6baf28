// What both programs do first: a standard stream that the caller closed (`glyphora 2>&-`) is
// opened on the null device. Otherwise the next file or connection opened takes its number, and
// a warning meant for standard error is written into the X connection or a picture file.
#pragma once

namespace glyphora::cli {

void openClosedStandardStreams();

} // namespace glyphora::cli
