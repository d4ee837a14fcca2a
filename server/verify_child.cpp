// The child is fenced in before it runs the verifier: Landlock (where the kernel has it) allows
// reading only the verifier, its libraries, the game's data and the private folder, writing
// nothing and opening no TCP connection; rlimits cap its CPU time, memory, file size and open
// files; the parent kills it at the wall-clock limit.
#include "verify_child.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Newer kernels than the headers know: the attribute grows with the ABI version.
struct RulesetAttr {
    uint64_t handled_access_fs;
    uint64_t handled_access_net;
    uint64_t scoped;
};
constexpr uint64_t kFsAccessAbi1 = (1ULL << 13) - 1;   // execute .. make_sym
constexpr uint64_t kFsRefer = 1ULL << 13;              // ABI 2
constexpr uint64_t kFsTruncate = 1ULL << 14;           // ABI 3
constexpr uint64_t kFsIoctlDev = 1ULL << 15;           // ABI 5
constexpr uint64_t kNetBindConnect = 3;                // ABI 4: bind_tcp | connect_tcp
constexpr uint64_t kScopeAll = 3;                      // ABI 6: abstract unix sockets | signals
constexpr uint64_t kRead = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr uint64_t kReadExecute = kRead | LANDLOCK_ACCESS_FS_EXECUTE;

int landlock_abi() {
    static const int abi = int(syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    return abi > 0 ? abi : 0;
}

struct Fence {
    int abi = 0;
    RulesetAttr attr{};
    size_t attr_size = 0;
    std::vector<std::pair<std::string, uint64_t>> paths;   // allowed beneath each, with rights
};

Fence plan_fence(const VerifierSetup& setup, const std::string& work) {
    Fence f;
    f.abi = landlock_abi();
    if (f.abi == 0) return f;
    f.attr.handled_access_fs = kFsAccessAbi1 | (f.abi >= 2 ? kFsRefer : 0) | (f.abi >= 3 ? kFsTruncate : 0) |
                               (f.abi >= 5 ? kFsIoctlDev : 0);
    f.attr_size = sizeof(uint64_t);
    if (f.abi >= 4) {
        f.attr.handled_access_net = kNetBindConnect;
        f.attr_size = 2 * sizeof(uint64_t);
    }
    if (f.abi >= 6) {
        f.attr.scoped = kScopeAll;
        f.attr_size = sizeof(RulesetAttr);
    }
    for (const char* lib : {"/usr/lib", "/lib", "/lib64", "/usr/lib64"}) f.paths.push_back({lib, kReadExecute});
    f.paths.push_back({"/etc/ld.so.cache", LANDLOCK_ACCESS_FS_READ_FILE});
    f.paths.push_back({setup.runner, LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE});
    f.paths.push_back({setup.data_dir, kRead});
    f.paths.push_back({work, kRead});
#if defined(__SANITIZE_ADDRESS__)
    f.paths.push_back({"/proc", kRead});   // the sanitizers read the process's maps
#endif
    return f;
}

// In the child, before exec: only system calls, nothing that allocates or locks.
void enter_fence(const Fence& f) {
    if (f.abi == 0) return;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &f.attr, f.attr_size, 0));
    if (ruleset < 0) _exit(120);
    for (const auto& [path, rights] : f.paths) {
        const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) continue;   // a library folder this system does not have
        struct stat st {};
        fstat(fd, &st);
        landlock_path_beneath_attr rule{};
        // A file takes only file rights.
        rule.allowed_access = S_ISDIR(st.st_mode) ? rights : rights & (kReadExecute & ~LANDLOCK_ACCESS_FS_READ_DIR);
        rule.parent_fd = fd;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        close(fd);
    }
    if (syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) _exit(121);
    close(ruleset);
}

void limit(int resource, rlim_t value) {
    rlimit r{value, value};
    setrlimit(resource, &r);
}

bool write_whole(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void remove_work(const std::string& work) {
    std::remove((work + "/replay.dat").c_str());
    std::remove((work + "/replay.dat.sum").c_str());
    rmdir(work.c_str());
}

constexpr size_t kOutputLimit = 64 * 1024;   // the verdict is one short line

// The end of what a verifier said before it died, for the board's log.
std::string last_words(const std::string& output) {
    std::string tail = output.size() > 200 ? output.substr(output.size() - 200) : output;
    for (char& c : tail)
        if (c == '\n' || c == '\r' || (unsigned char)c < 0x20) c = ' ';
    return tail.empty() ? "" : ": " + tail;
}

}  // namespace

int sandbox_level() { return landlock_abi(); }

VerifyResult verdict_from_output(int exit_status, const std::string& output) {
    VerifyResult out;
    // The last line that reads as the verifier's verdict.
    nlohmann::json j;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.value("event", "") == "verify") j = parsed;
    }
    if (exit_status == 2) {
        out.outcome = VERIFY_DONE;
        out.verdict.status = RUN_REJECTED;
        out.verdict.reason = "the verifier could not read the replay or its sum";
        return out;
    }
    if (!j.is_object() || (exit_status != 0 && exit_status != 1)) {
        out.detail = "no verdict from the verifier (exit " + std::to_string(exit_status) + ")" + last_words(output);
        return out;
    }
    out.outcome = VERIFY_DONE;
    Verdict& v = out.verdict;
    v.score = j.value("score", int64_t(0));
    v.result = j.value("result", 0);
    v.frames = j.value("frames", 0);
    v.stage = j.value("stage", 0);
    v.partner = j.value("partner", 0);
    v.difficulty = j.value("difficulty", 0);
    const bool ok = exit_status == 0 && j.value("ok", false) && j.value("sum", false);
    // The verifier names what went wrong: other rules, a sum of other bytes, or a desync.
    const std::string reason = j.contains("reason") && j["reason"].is_string() ? j["reason"].get<std::string>() : "";
    if (reason.rfind("rules version", 0) == 0) {
        v.status = RUN_REJECTED;
        v.reason = "rules version (" + reason + ")";
        return out;
    }
    if (reason == "stale sum") {
        v.status = RUN_REJECTED;
        v.reason = "the sum belongs to another replay";
        return out;
    }
    if (ok) {
        v.status = RUN_VERIFIED;
        return out;
    }
    v.status = RUN_REJECTED;
    if (j.contains("first_desync_frame") && j["first_desync_frame"].is_number_integer()) {
        v.first_desync = j["first_desync_frame"].get<int64_t>();
        v.reason = "the re-play parts from its sum at frame " + std::to_string(v.first_desync);
    } else {
        v.reason = "the re-play does not match its sum";
    }
    return out;
}

VerifyResult verify_in_child(const VerifierSetup& setup, const std::vector<uint8_t>& replay, const std::string& sum) {
    VerifyResult failed;
    std::string work = setup.scratch_dir + "/zentrigon-verify-XXXXXX";
    if (!mkdtemp(work.data())) {
        failed.detail = "cannot make a private folder in " + setup.scratch_dir;
        return failed;
    }
    if (!write_whole(work + "/replay.dat", replay.data(), replay.size()) ||
        !write_whole(work + "/replay.dat.sum", sum.data(), sum.size())) {
        remove_work(work);
        failed.detail = "cannot write the private copy";
        return failed;
    }
    // Everything the child needs, made before the fork: after it only system calls are safe.
    const Fence fence = plan_fence(setup, work);
    const std::string replay_path = work + "/replay.dat";
    std::vector<std::string> args = {setup.runner, "--verify", replay_path, "--data", setup.data_dir};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + work,
                                    "ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=" +
                                        std::to_string(setup.memory_limit_mb)};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const rlim_t memory = rlim_t(setup.memory_limit_mb) << 20;
    const rlim_t cpu = rlim_t(setup.time_limit_s) + 1;

    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        remove_work(work);
        failed.detail = "no pipe";
        return failed;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        remove_work(work);
        failed.detail = "cannot fork";
        return failed;
    }
    if (pid == 0) {
        // Input: an empty pipe; output and messages: the parent's pipe (no file is needed, not
        // even /dev/null, and nothing counts against the file-size limit).
        int no_input[2];
        if (pipe(no_input) != 0) _exit(124);
        close(no_input[1]);
        dup2(no_input[0], 0);
        dup2(pipe_fds[1], 1);
        dup2(pipe_fds[1], 2);
        syscall(SYS_close_range, 3, ~0U, 0);
        setpgid(0, 0);
        if (chdir(work.c_str()) != 0) _exit(122);
        limit(RLIMIT_CPU, cpu);
#if !defined(__SANITIZE_ADDRESS__)
        limit(RLIMIT_AS, memory);   // the sanitizers reserve terabytes of address space; their own limit holds
#else
        (void)memory;
#endif
        limit(RLIMIT_FSIZE, 0);
        limit(RLIMIT_CORE, 0);
        limit(RLIMIT_NOFILE, 64);
        // The board blocks its stop signals and ignores SIGPIPE; the verifier starts with neither.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &dfl, nullptr);
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // a board killed mid-verification takes its verifiers along
        enter_fence(fence);
        execve(argv[0], argv.data(), envp.data());
        _exit(123);
    }
    close(pipe_fds[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(setup.time_limit_s);
    bool timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{pipe_fds[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) < 0 && errno != EINTR) break;
        char buffer[4096];
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (output.size() < kOutputLimit) output.append(buffer, size_t(n));
    }
    close(pipe_fds[0]);
    if (timed_out) kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    remove_work(work);
    if (timed_out) {
        failed.detail = "over the time limit of " + std::to_string(setup.time_limit_s) + " s";
        return failed;
    }
    if (!WIFEXITED(status)) {
        failed.detail = "the verifier ended by signal " + std::to_string(WTERMSIG(status)) + last_words(output);
        return failed;
    }
    return verdict_from_output(WEXITSTATUS(status), output);
}
