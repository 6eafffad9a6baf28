// Upper case as the window's text box makes it: the full Unicode mapping, where one letter can
// become two or three (ß becomes SS, ΐ three code points), so a text can grow. Covered: Basic
// Latin, Latin-1, Latin Extended-A, Greek and Coptic (with the combining ypogegrammeni), and
// Cyrillic with its Supplement; every other character is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace glyphora::render_cli {

std::u32string upperCase(std::u32string_view text);

} // namespace glyphora::render_cli
