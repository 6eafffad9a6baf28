#include "support/privileges.h"

#include <unistd.h>

namespace glyphora::test {
namespace {

// The conventional ids of "nobody"; only the effective ids change, so they can be taken back.
constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNogroupGid = 65534;

} // namespace

AsOrdinaryUser::AsOrdinaryUser() : uid_(::geteuid()), gid_(::getegid()) {
    if (uid_ != 0)
        return;
    if (::setegid(kNogroupGid) != 0 || ::seteuid(kNobodyUid) != 0) {
        ::setegid(gid_);
        ok_ = false;
        return;
    }
    dropped_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (!dropped_)
        return;
    // Back to the superuser first: only it may set the group again.
    if (::seteuid(uid_) == 0)
        (void)::setegid(gid_);
}

} // namespace glyphora::test
