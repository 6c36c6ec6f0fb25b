#include "qt/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zembra::qt {

void nameRuntimeFolder() {
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return;

    // The folder Qt falls back to: in TMPDIR, or /tmp, named after the user.
    const char* temp = std::getenv("TMPDIR");
    std::string folder = temp && *temp ? temp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const uid_t user = geteuid();
    const passwd* account = getpwuid(user);
    folder += "/runtime-";
    folder += account && account->pw_name ? account->pw_name : std::to_string(user);

    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    // Only a folder of the user's own, not a link to one, and then private to the user.
    struct stat found {};
    if (lstat(folder.c_str(), &found) != 0 || !S_ISDIR(found.st_mode) || found.st_uid != user)
        return;
    if ((found.st_mode & 07777) != 0700 && chmod(folder.c_str(), 0700) != 0)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace zembra::qt
