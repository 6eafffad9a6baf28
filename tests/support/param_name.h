// Names for the cases of parameterised tests, which gtest takes only of letters, digits and
// underscores.
#pragma once

#include <string>
#include <string_view>

namespace glyphora::test {

// A text as a test name: runs of ASCII letters and digits stand as they are, every other
// character by its name (Blank, Comma, Minus, ...) or, if it has none here, by its byte in hex
// (xC3); the parts are joined by underscores. The empty text is "Empty".
std::string textName(std::string_view text);

// A number as a test name: 13, or Minus13.
std::string numberName(long long n);

} // namespace glyphora::test
