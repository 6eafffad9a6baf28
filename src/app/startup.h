// Start-up of the program, shared by the entry point and the start-up benchmark.
#pragma once

namespace glyphora {

// Needs the QApplication. Makes the application object's settings (title, icon, version),
// creates the main window (its FormCreate reports through the error box and start-up goes
// on), shows it and renders its text once.
void StartGlyphora();

} // namespace glyphora
