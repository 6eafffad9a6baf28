// A batch interrupted with Ctrl+C or ended by the system leaves no half-written file behind:
// the file replacement (file_replace.h) keeps the name of the temporary file it is writing where
// a signal handler can read it without taking a lock or memory, and the handler removes it.
#pragma once

namespace glyphora {

// For SIGINT, SIGTERM, SIGHUP and SIGPIPE: removes the temporary file being written, if any,
// then ends the program by the same signal with its default action, so that the caller still
// sees which signal ended it. A signal that the program was started with ignored (nohup) stays
// ignored. Called once, at the start: the handler serves every thread of the process.
void removeTemporaryFileOnEndingSignals();

} // namespace glyphora
