#include "trace_file/descriptor_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

// Writes all of data, resuming after interruptions and partial writes; why it failed, or an
// empty text. error is the failed write's errno, 0 when none failed.
std::string writeEverything(int descriptor, const char* data, std::size_t size, int& error) {
    error = 0;
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return reasonOf(error);
        }
        if (written == 0)
            return "nothing could be written";
        data += written;
        size -= std::size_t(written);
    }
    return std::string();
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Whether a symbolic link with this status, in the folder with folderStatus, was planted by
// another user, by the rule of Linux's protected_symlinks: the folder is sticky and anyone may
// write to it, and the link belongs neither to us nor to the folder's owner.
bool isPlanted(const struct stat& link, const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != geteuid() &&
           link.st_uid != folder.st_uid;
}

// The first symbolic link on the way to path that another user planted, or an empty text. Each
// link found is followed, as opening would follow it, up to the system's limit of links.
std::string plantedLinkOnTheWay(const std::string& path, int& linksLeft) {
    std::string folder = path.compare(0, 1, "/") == 0 ? "/" : "";
    std::string::size_type start = 0;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        const std::string here = joined(folder, name);
        struct stat link;
        if (lstat(here.c_str(), &link) != 0)
            return std::string(); // nothing there yet: opening creates it or fails
        if (S_ISLNK(link.st_mode)) {
            struct stat folderStatus;
            if (stat(folder.empty() ? "." : folder.c_str(), &folderStatus) == 0 &&
                isPlanted(link, folderStatus))
                return here;
            if (--linksLeft < 0)
                return std::string(); // opening fails with "Too many levels of symbolic links"
            std::string target(std::size_t(link.st_size > 0 ? link.st_size : 4096), '\0');
            const ssize_t length = readlink(here.c_str(), &target[0], target.size());
            if (length <= 0)
                return std::string();
            target.resize(std::size_t(length));
            const std::string planted = plantedLinkOnTheWay(
                target.front() == '/' ? target : joined(folder.empty() ? "." : folder, target),
                linksLeft);
            if (!planted.empty())
                return planted;
        }
        folder = here;
    }
    return std::string();
}

// Whether the folder that holds path's last part is sticky and anyone may write to it.
bool inSharedFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct stat status;
    return stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) &&
           (status.st_mode & S_IWOTH);
}

std::string plantedLinkText(const std::string& link) {
    return link + " is a symbolic link that another user made in a folder anyone may write to";
}

} // namespace

Descriptor standardError() {
    return STDERR_FILENO;
}

OpenedDescriptor openForAppending(const std::string& path) {
    int linksLeft = 40;
    const std::string planted = plantedLinkOnTheWay(path, linksLeft);
    if (!planted.empty())
        return {noDescriptor, plantedLinkText(planted)};
    // The last part was no link just now: one put there meanwhile, in a shared folder, is not
    // followed.
    struct stat last;
    const bool lastIsLink = lstat(path.c_str(), &last) == 0 && S_ISLNK(last.st_mode);
    const bool noFollow = !lastIsLink && inSharedFolder(path);

    // Without O_NONBLOCK, opening a FIFO for writing waits until some process opens it for
    // reading, which could hold up the program's start for good.
    const int descriptor = open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0), 0666);
    if (descriptor == -1) {
        if (noFollow && errno == ELOOP)
            return {noDescriptor, plantedLinkText(path)};
        return {noDescriptor, reasonOf(errno)};
    }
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

bool needsGuard(Descriptor descriptor) {
    struct stat status;
    if (fstat(int(descriptor), &status) != 0)
        return true;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

bool endsWithinLine(const std::string& path, Descriptor descriptor) {
    struct stat written;
    if (fstat(int(descriptor), &written) != 0 || !S_ISREG(written.st_mode) || written.st_size == 0)
        return false;
    // The trace is open for appending only: its last byte is read through a second opening, of
    // the same file.
    const int reading = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (reading == -1)
        return false;
    // Another writer's line may be seen half written: taking it for a cut one costs only the mark
    // at the start of the next line.
    struct stat read;
    char last = '\n';
    const bool withinLine = fstat(reading, &read) == 0 && read.st_dev == written.st_dev &&
                            read.st_ino == written.st_ino && read.st_size > 0 &&
                            pread(reading, &last, 1, read.st_size - 1) == 1 && last != '\n';
    close(reading);
    return withinLine;
}

std::string writeAll(Descriptor descriptor, const char* data, std::size_t size, bool guarded) {
    int error = 0;
    if (!guarded)
        return writeEverything(int(descriptor), data, size, error);
    SigpipeBlock block;
    std::string problem = writeEverything(int(descriptor), data, size, error);
    if (error == EPIPE)
        block.noteRaised();
    return problem;
}

} // namespace zembra::trace_file
