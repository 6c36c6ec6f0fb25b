#include "process/standard_streams.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zembra::process {

void ensureStandardStreamsOpen() {
#ifndef _WIN32
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one, as those below it are open by now.
        const int opened = open("/dev/null", O_RDWR);
        if (opened > descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
#endif
}

} // namespace zembra::process
