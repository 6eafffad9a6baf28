/*
 * Remembers a variable's earlier value, or its absence, before changing it, and hands that back to
 * setEnvironment on destruction.
 */
#include "support/scoped_env.h"

#include <cstdlib>

namespace glyphora::test {
ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied at once, as changing the environment may invalidate getenv's pointer.
    if (const char* old = std::getenv(name_.c_str()))
        old_ = old;
    setEnvironment(name_, value);
}

ScopedEnv::~ScopedEnv() {
    setEnvironment(name_, old_);
}

} // namespace glyphora::test
