/*
 * Makes nested folders, or tells whether they could be made; both climb with parent_of while
 * is_folder reports ENOENT, and stop at the first folder that exists or at any other error.
 */
#include "platform/folders.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_folder(const std::string& path, int* error) {
    struct stat st;
    // stat follows links, so a link to a folder counts as one.
    if (stat(path.c_str(), &st) != 0) {
        *error = errno;
        return false;
    }
    *error = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return *error == 0;
}

// The path without its last part ("" at the top).
std::string parent_of(const std::string& path) {
    // Trailing and doubled slashes are skipped: "a//b/" gives "a", "/a" gives "/", "a" gives ".".
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return "";
    size_t slash = path.find_last_of('/', end);
    if (slash == std::string::npos) return ".";
    size_t keep = path.find_last_not_of('/', slash);
    return keep == std::string::npos ? "/" : path.substr(0, keep + 1);
}

}  // namespace

int make_private_folders(const char* path) {
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    const std::string folder = path;
    int error = 0;
    if (is_folder(folder, &error)) return 0;
    if (error != ENOENT) {
        errno = error;
        return -1;
    }
    const std::string parent = parent_of(folder);
    // Parents come first, since mkdir makes one level only; "." is its own parent, which ends the
    // recursion.
    if (!parent.empty() && parent != folder && make_private_folders(parent.c_str()) != 0) return -1;
    // EEXIST still succeeds if something else made the folder after the check above.
    if (mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && is_folder(folder, &error))) return 0;
    return -1;
}

int folder_blocked(const char* path) {
    if (!path || !*path) return ENOENT;
    std::string folder = path;
    int error = 0;
    // The nearest folder that exists decides: it must take new entries.
    while (!is_folder(folder, &error)) {
        if (error != ENOENT) return error;
        std::string parent = parent_of(folder);
        if (parent.empty() || parent == folder) return ENOENT;
        folder = parent;
    }
    // Adding an entry needs both write and search permission.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
