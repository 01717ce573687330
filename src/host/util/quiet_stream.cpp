#include "host/util/quiet_stream.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace host {

QuietStream::QuietStream(int fd) : fd_(fd)
{
    std::fflush(nullptr);
    saved_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    redirected_ = saved_ >= 0 && sink >= 0 && ::dup2(sink, fd_) >= 0;
    if (sink >= 0) {
        ::close(sink);
    }
}

QuietStream::~QuietStream()
{
    // What the library left in stdio's buffers goes into /dev/null too.
    std::fflush(nullptr);
    if (redirected_) {
        ::dup2(saved_, fd_);
    }
    if (saved_ >= 0) {
        ::close(saved_);
    }
}

} // namespace host
