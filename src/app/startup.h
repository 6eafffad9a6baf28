// Start-up of the program, shared by the entry point and the start-up benchmark.
#pragma once

namespace glyphora {

// Needs the platform started. Makes the application object's settings (title, icon, version),
// creates the main window (its FormCreate reports through the error box and start-up goes
// on) and shows it: the stored settings come back and the text is rendered as it is shown.
void StartGlyphora();

} // namespace glyphora
