// Reading the browser build's folder once, at start (see web_files.h).
#include "web_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "sha256.h"

namespace {

// 256 shifted left by 20 is 268,435,456 bytes. The bodies are summed as read, and a total of
// exactly this much still passes.
constexpr size_t kSiteLimit = size_t(256) << 20;

struct Kind {
    const char* extension;
    const char* type;
};
// What a browser build is made of. The .wasm type matters: browsers compile a module while it
// downloads only when it comes as application/wasm.
constexpr Kind kKinds[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
};

// Without a slash a name cannot lead out of the folder, and the leading-dot rule also drops "."
// and "..". The unsigned char matters: isalnum is undefined for negative values.
bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// The whole of a regular file, without following a link at its name.
bool read_regular(int dir_fd, const std::string& name, std::string* out, std::string* error) {
    // O_NOFOLLOW makes a link at the name fail to open, and O_NONBLOCK keeps a pipe from hanging
    // the start. The type is then checked on the open descriptor, so what is checked is what is
    // read.
    const int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = name + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out->resize(size_t(st.st_size));
        size_t got = 0;
        while (ok && got < out->size()) {
            const ssize_t n = read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 here means the file shrank after fstat, which counts as failure. An
            // empty file skips the loop and succeeds.
            ok = n > 0;
            if (ok) got += size_t(n);
        }
        if (!ok) *error = name + ": it could not be read whole";
    }
    close(fd);
    return ok;
}

}  // namespace

std::string web_content_type(const std::string& name) {
    for (const Kind& k : kKinds) {
        const size_t n = std::strlen(k.extension);
        // The name must be longer than the extension, so a bare ".js" has no type. Only the end is
        // compared, so "a.json" does not match ".js".
        if (name.size() > n && name.compare(name.size() - n, n, k.extension) == 0) return k.type;
    }
    return "";
}

bool load_web_site(const std::string& dir, WebSite* site, std::string* error) {
    *site = WebSite{};
    const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) {
        *error = dir + ": " + std::strerror(errno);
        return false;
    }
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // dir_fd stays usable for the calls below.
    std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(dup(dir_fd)), closedir);
    size_t total = 0;
    bool ok = listing != nullptr;
    if (!ok) *error = dir + ": " + std::strerror(errno);
    while (ok) {
        const dirent* entry = readdir(listing.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        WebFile file;
        file.type = web_content_type(name);
        if (!plain_name(name) || file.type.empty()) continue;
        struct stat st{};
        // Links, folders and other non-regular entries are skipped quietly, but a file that passes
        // here and then fails to read ends the whole load.
        if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        ok = read_regular(dir_fd, name, &file.body, error);
        total += file.body.size();
        if (ok && total > kSiteLimit) {
            *error = "the folder holds more than " + std::to_string(kSiteLimit >> 20) + " MB to serve";
            ok = false;
        }
        if (!ok) break;
        if (name == "index.html") {
            const size_t at = file.body.find(kBoardMarker);
            site->uploads = at != std::string::npos;
            // Replaced before the hash below is taken, so the etag matches the bytes actually
            // served.
            if (site->uploads) file.body.replace(at, std::strlen(kBoardMarker), kBoardMarkerServed);
        }
        // The first 32 of 64 hex digits, in the double quotes HTTP requires around an entity tag.
        file.etag = sha256_hex((const uint8_t*)file.body.data(), file.body.size()).substr(0, 32);
        file.etag.insert(file.etag.begin(), '"');
        file.etag.push_back('"');
        site->files.emplace(name, std::move(file));
    }
    close(dir_fd);
    if (ok && !site->files.count("index.html")) {
        *error = dir + " holds no index.html (build the page with scripts/web.sh --build-only)";
        ok = false;
    }
    // A failure partway leaves the caller an empty site, not the files read so far.
    if (!ok) *site = WebSite{};
    return ok;
}
