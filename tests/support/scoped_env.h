// One environment variable set or unset for the life of the object, put back as it was after.
#pragma once

#include <optional>
#include <string>

namespace glyphora::test {

// Sets the variable, or with nullopt removes it, for this process (posix/scoped_env.cpp,
// win32/scoped_env.cpp).
void setEnvironment(const std::string& name, const std::optional<std::string>& value);

class ScopedEnv {
public:
    // nullopt unsets the variable.
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace glyphora::test
