// The bytes that this test program has allocated with operator new since it started: a test
// bounds what one call costs by the difference across it.
#pragma once

#include <cstdint>

namespace glyphora::test {

std::uint64_t bytesAllocated();

} // namespace glyphora::test
