#include "host/physics/chipmunk_detail.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace host::physics {

cpSpace* newSpaceQuietly()
{
    std::fflush(stdout);
    const int saved = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool redirected = saved >= 0 && sink >= 0 && ::dup2(sink, STDOUT_FILENO) >= 0;

    cpSpace* space = cpSpaceNew();

    // The banner sits in stdio's buffer until flushed; flush it into /dev/null.
    std::fflush(stdout);
    if (redirected) {
        ::dup2(saved, STDOUT_FILENO);
    }
    if (sink >= 0) {
        ::close(sink);
    }
    if (saved >= 0) {
        ::close(saved);
    }
    return space;
}

} // namespace host::physics
