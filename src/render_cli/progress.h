// The count of pictures a batch has made, on one line of the terminal that standard error shows,
// drawn again in place after every picture. The line is cut to the terminal's width, asked anew
// each time since the window may be resized while a batch runs, and stops a column short of it:
// a line that reached the last column would wrap on some terminals and leave a line per update.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace glyphora::render_cli {

// Whether a batch shows its progress: standard error is a terminal, and the environment asks for
// no plain output, NO_COLOR being unset or empty and TERM not "dumb". noColor and term are the
// variables' values, nullptr when unset.
bool progressWanted(bool errorIsTerminal, const char* noColor, const char* term);

class ProgressLine {
public:
    // columns gives the terminal's width now, 0 when it cannot be told (80 is then taken).
    ProgressLine(std::ostream& err, std::function<int()> columns);

    // "12 pictures, the last label-012.png", cut to the width.
    void show(long long count, const std::string& lastName);
    // Empties the line, for a message to take its place; the next show draws it again.
    void clear();
    // Leaves the last count standing on its line once the batch is over.
    void finish();

private:
    std::ostream& err_;
    std::function<int()> columns_;
    bool shown_ = false;
};

// The start of text that fits in columns terminal cells, counting a character from U+1100 on as
// two cells (the wide ones of East Asian scripts are there; a narrow one counted so only cuts
// earlier) and showing a control character as "?".
std::string fittedToColumns(const std::string& text, int columns);

} // namespace glyphora::render_cli
