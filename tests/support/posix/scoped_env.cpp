/*
 * Changes the process environment through POSIX calls; the 1 makes setenv overwrite an existing
 * value.
 */
#include "support/scoped_env.h"

#include <cstdlib>

namespace glyphora::test {

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace glyphora::test
