#pragma once
// Sends one of the process's standard streams to /dev/null for as long as it lives, for libraries
// that print banners or complaints of their own (a physics banner, an audio probe's errors).
// Stdio buffers are flushed on both edges, so nothing of ours is lost or swallowed.

namespace host {

class QuietStream {
public:
    explicit QuietStream(int fd);
    ~QuietStream();
    QuietStream(const QuietStream&) = delete;
    QuietStream& operator=(const QuietStream&) = delete;

private:
    int fd_;
    int saved_ = -1;
    bool redirected_ = false;
};

} // namespace host
