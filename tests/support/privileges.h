// POSIX only. Checks that need an ordinary user's permissions: the superuser opens and writes any
// file, so a test run as root (as CI is) drops to the unprivileged "nobody" for the scope of this
// guard.
#pragma once

#include <sys/types.h>

namespace glyphora::test {

class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False when the process runs as root but could not drop its rights: the test must skip.
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
    uid_t uid_;
    gid_t gid_;
};

} // namespace glyphora::test
