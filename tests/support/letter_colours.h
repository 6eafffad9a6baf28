// The colour of the test picture of a letter: a colour of its own for each character, never the
// test pictures' key colour (pure green) nor the blank picture's grey.
#pragma once

#include "graphics/bitmap.h"

#include <cstdint>

namespace glyphora::test {

inline graphics::Pixel LetterColour(char c) {
    const auto n = std::uint32_t(static_cast<unsigned char>(c));
    return graphics::rgb(std::uint8_t(40 + (n * 37) % 200), std::uint8_t(20 + (n * 91) % 200),
                         std::uint8_t(10 + (n * 53) % 200));
}

} // namespace glyphora::test
