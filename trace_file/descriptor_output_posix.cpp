#include "descriptor_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace zembra::trace_file {

namespace {

std::string reasonOf(int error) {
    if (error == ENXIO)
        return "it is a FIFO that no process reads";
    return std::strerror(error);
}

// Blocks SIGPIPE in the calling thread for its lifetime. A SIGPIPE raised meanwhile by our own
// write is consumed before the mask is restored, so it is never delivered; one that was already
// pending belongs to someone else and is left alone. The process's disposition is never touched:
// the program using the library decides that.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigemptyset(&sigpipe_);
        sigaddset(&sigpipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
    }

    ~SigpipeBlock() {
        if (raised_ && !wasPending_) {
            const timespec noWait{0, 0};
            const int savedErrno = errno;
            while (sigtimedwait(&sigpipe_, nullptr, &noWait) == -1 && errno == EINTR) {
            }
            errno = savedErrno;
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

    void noteRaised() { raised_ = true; }

private:
    sigset_t sigpipe_;
    sigset_t previous_;
    bool wasPending_ = false;
    bool raised_ = false;
};

} // namespace

Descriptor standardError() {
    return STDERR_FILENO;
}

OpenedDescriptor openForAppending(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO for writing waits until some process opens it for
    // reading, which could hold up the program's start for good.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor == -1)
        return {noDescriptor, reasonOf(errno)};
    // Writes then wait for room as usual rather than failing when a reader falls behind.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int error = errno;
        close(descriptor);
        return {noDescriptor, reasonOf(error)};
    }
    return {descriptor, std::string()};
}

void closeDescriptor(Descriptor descriptor) {
    close(int(descriptor));
}

std::string writeAll(Descriptor descriptor, const char* data, std::size_t size) {
    SigpipeBlock block;
    while (size > 0) {
        const ssize_t written = write(int(descriptor), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            if (error == EPIPE)
                block.noteRaised();
            return reasonOf(error);
        }
        if (written == 0)
            return "nothing could be written";
        data += written;
        size -= std::size_t(written);
    }
    return std::string();
}

} // namespace zembra::trace_file
