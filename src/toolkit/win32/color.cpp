#include "toolkit/color.h"

#include <windows.h>

namespace glyphora {

namespace {
// The system colour indices run from 0 to 30; 25 names no colour, and the system gives black
// for it as for any index past the last.
constexpr std::uint32_t kLastSystemColor = 30;
constexpr std::uint32_t kNoSystemColor = 25;
} // namespace

TColor ColorToRGB(TColor c) {
    if (!IsSystemColor(c))
        return c;
    const std::uint32_t index = std::uint32_t(c) & 0xFFu;
    if (index > kLastSystemColor || index == kNoSystemColor)
        return clBlack;
    return TColor(GetSysColor(int(index)) & 0xFFFFFFu);
}

} // namespace glyphora
