// What the graphics tests check decoded pictures and refused files with: the reader's messages,
// the message of what a call threw, whether two ways of decoding agree, and how far apart two
// pictures' colours lie.
#pragma once

#include "core/errors.h"
#include "graphics/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace glyphora::test {

// The texts a user reads, written out rather than taken from the exception types, so that a
// changed text shows.
inline const std::string kInvalid = "Bitmap image is not valid";
inline const std::string kReadError = "Stream read error";
inline const std::string kNoMemory =
    "Win32 Error.  Code: 8.\nNot enough memory resources are available to process this command.";

// The message of what fn threw, or "accepted". Only the program's own exceptions are caught,
// and a failure of the system must carry the code that its text names.
template <class Fn> std::string refusal(Fn fn) {
    try {
        fn();
    } catch (const EOSError& e) {
        EXPECT_NE(e.message().find("Code: " + std::to_string(e.code()) + "."), std::string::npos)
            << e.message();
        return e.message();
    } catch (const Exception& e) {
        return e.message();
    }
    return "accepted";
}

// Runs both decodes and expects the same outcome: the same refusal, or the same picture down to
// its transparent colour and depth.
template <class Got, class Expected> void expectSameOutcome(Got got, Expected expected) {
    graphics::Bitmap a;
    graphics::Bitmap b;
    EXPECT_EQ(refusal([&] { a = got(); }), refusal([&] { b = expected(); }));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.pixels == b.pixels) << "the pixels differ";
    EXPECT_EQ(a.transparentColor, b.transparentColor);
    EXPECT_EQ(a.bitsPerPixel, b.bitsPerPixel);
}

// The largest difference on any channel between two pictures of one size.
inline int channelDistance(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((a.pixels[i] >> shift) & 0xFF) -
                                             int((b.pixels[i] >> shift) & 0xFF)));
    return worst;
}

} // namespace glyphora::test
