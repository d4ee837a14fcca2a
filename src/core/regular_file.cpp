// Opening a file to read it, safely.
#include "core/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int open_regular_file(const char* path, FileOpening* why, struct stat* st, int extra_flags) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extra_flags);
    if (fd < 0) {
        *why = errno == ENOENT || errno == ENOTDIR ? FILE_MISSING : FILE_UNREADABLE;
        return -1;
    }
    struct stat own {};
    struct stat& s = st ? *st : own;
    // Checking the open descriptor, not the path, means the file tested is the very one the caller
    // will read, even if the path is replaced meanwhile.
    if (fstat(fd, &s) != 0) {
        // close may overwrite errno, so the value from fstat is kept for the caller.
        const int e = errno;
        close(fd);
        errno = e;
        *why = FILE_UNREADABLE;
        return -1;
    }
    if (!S_ISREG(s.st_mode)) {
        close(fd);
        *why = FILE_NOT_REGULAR;
        return -1;
    }
    *why = FILE_OPENED;
    return fd;
}
