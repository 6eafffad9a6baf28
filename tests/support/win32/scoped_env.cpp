#include "support/scoped_env.h"

#include "core/utf16.h"

#include <cstdlib>

namespace glyphora::test {

// The wide environment, which the program reads with _wgetenv; an empty value removes the
// variable there, as Windows has no empty variables.
void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    ::_wputenv_s(toWide(name).c_str(), value ? toWide(*value).c_str() : L"");
}

} // namespace glyphora::test
