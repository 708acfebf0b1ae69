/*
 * Runs a child process with its output sent to files in a temporary folder, so there is no pipe to
 * fill up and block it. start prepares the strings and pointer arrays before fork, execChild
 * connects the descriptors and replaces the process image, and reap collects the exit status for
 * isRunning, waitFor, wait and the destructor. Once reap has set ended_, the pid is neither
 * signalled nor waited for again. The deadline is fixed in start, so later waits share one bound
 * rather than each getting a new one.
 */
#include "support/kit/Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/kit/Files.h"
#include "support/kit/TempDir.h"

extern char** environ;

namespace kit {

namespace {

// The PATH search runs in the parent because execve does none. When nothing matches, the bare name
// goes to execve, which takes it relative to the child's working directory.
std::string findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        // An empty PATH entry (end == start) is skipped, not read as the current folder.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program;
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const size_t eq = change.find('=');
        // Without a '=' eq is npos and substr takes the whole text. The added "=" makes the match
        // exact: "PATH" removes "PATH=/bin" but leaves "PATHEXT=x".
        const std::string name = change.substr(0, eq) + "=";
        for (size_t i = 0; i < env.size();) {
            if (env[i].compare(0, name.size(), name) == 0)
                env.erase(env.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        if (eq != std::string::npos)
            env.push_back(change);
    }
    return env;
}

// The result points into `texts`, which must stay alive and unchanged until exec. The closing null
// is how execve finds the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Between fork and exec only async-signal-safe calls: the parent may have other threads.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp, const char* in,
                            const char* out, const char* err, const char* workingDir) {
    ::setpgid(0, 0);
    int fd = ::open(in, O_RDONLY);
    if (fd >= 0) {
        ::dup2(fd, 0);
        ::close(fd);
    }
    fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::close(fd);
    }
    // A null `err` means merged output: descriptor 2 then shares descriptor 1's open file and its
    // offset, so the two streams land in the order written.
    if (err) {
        fd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 2);
            ::close(fd);
        }
    } else {
        ::dup2(1, 2);
    }
    // Comes after the opens, so relative output paths still resolve against the parent's
    // directory. Exit 126 marks this failure and 127 a failed exec; both reach the caller as exit
    // codes with `started` true. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    if (workingDir && ::chdir(workingDir) != 0)
        ::_exit(126);
    ::execve(program, argv, envp);
    static const char msg[] = "kit::Process: exec failed\n";
    ssize_t ignored = ::write(2, msg, sizeof msg - 1);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

std::string RunResult::describe() const {
    std::string what;
    if (!started)
        what = "did not start";
    else if (timedOut)
        what = "killed after the wait's bound";
    else if (signal != 0)
        what = "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    else
        what = "exit " + std::to_string(exitCode);
    // A sanitizer's report says what went wrong at its start and where at its end: keep both.
    const size_t keep = 2000;
    // Up to 4000 bytes are shown whole; of 5000, the middle 1000 are left out.
    const std::string shown =
        err.size() > 2 * keep ? err.substr(0, keep) + "\n...\n" + err.substr(err.size() - keep) : err;
    return shown.empty() ? what : what + "; stderr:\n" + shown;
}

Process::Process() = default;

// The body runs before the members are destroyed, so the child is gone before dir_ removes the
// folder holding its output.
Process::~Process() {
    if (pid_ > 0 && !ended_) {
        kill(SIGKILL);
        reap(true);
    }
}

bool Process::start(const std::string& program, const std::vector<std::string>& args,
                    const RunOptions& options) {
    // One object runs one child: pid_ stays set after the child ends, so a second start is
    // refused.
    if (pid_ > 0)
        return false;
    options_ = options;
    dir_ = std::make_unique<TempDir>("kit-process");
    if (!dir_->ok()) {
        startError_ = "no temporary folder for the output";
        return false;
    }
    std::string in = "/dev/null";
    if (!options.input.empty()) {
        in = dir_->file("stdin");
        writeFile(in, options.input);
    }
    const std::string out = dir_->file("stdout");
    const std::string err = dir_->file("stderr");
    const std::string path = findProgram(program);
    std::vector<std::string> argTexts;
    argTexts.push_back(program);
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = childEnvironment(options.env);
    std::vector<char*> argv = pointers(argTexts);
    std::vector<char*> envp = pointers(envTexts);
    const char* workingDir = options.workingDir.empty() ? nullptr : options.workingDir.c_str();

    pid_ = ::fork();
    if (pid_ == 0)
        execChild(path.c_str(), argv.data(), envp.data(), in.c_str(), out.c_str(),
                  options.mergeStderr ? nullptr : err.c_str(), workingDir);
    if (pid_ < 0) {
        startError_ = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    ::setpgid(pid_, pid_);  // also here, so a kill straight after start reaches the group
    ended_ = false;
    timedOut_ = false;
    const auto bound = std::chrono::duration<double>(options.timeoutSeconds);
    deadline_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(bound);
    return true;
}

// Collects the status once. Later calls answer from ended_, since the system may give the pid to
// another process after that.
bool Process::reap(bool block) {
    if (pid_ <= 0 || ended_)
        return ended_;
    int status = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // ECHILD means there is no such child left to wait for. It counts as ended with status 0, or
    // waitFor would poll on until its bound.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
        ended_ = true;
        status_ = r == pid_ ? status : 0;
    }
    return ended_;
}

bool Process::isRunning() {
    return pid_ > 0 && !reap(false);
}

void Process::kill(int sig) {
    if (pid_ > 0 && !ended_) {
        // killpg fails if the group does not exist; then the child alone gets the signal.
        if (::killpg(pid_, sig) != 0)
            ::kill(pid_, sig);
    }
}

bool Process::waitFor(double seconds) {
    if (pid_ <= 0)
        return true;
    // The nearer of the two limits wins: with a bound of 300 seconds and 290 gone, waitFor(60)
    // gives up after 10.
    const auto until = std::min(
        deadline_, std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                          std::chrono::duration<double>(seconds)));
    // Sleeps 1, 2, 4, 8, 16 and then 32 ms between polls, so short runs return quickly and long
    // ones cost little.
    auto pause = std::chrono::milliseconds(1);
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20))
            pause *= 2;
    }
    return true;
}

RunResult Process::wait() {
    RunResult r;
    if (pid_ <= 0) {
        r.err = startError_;
        return r;
    }
    r.started = true;
    // The bound counts from start, not from this call, because waitFor stops at deadline_.
    if (!waitFor(options_.timeoutSeconds)) {
        timedOut_ = true;
        kill(SIGKILL);
        reap(true);
    }
    r.timedOut = timedOut_;
    if (WIFEXITED(status_))
        r.exitCode = WEXITSTATUS(status_);
    else if (WIFSIGNALED(status_))
        r.signal = WTERMSIG(status_);
    r.out = readFile(dir_->file("stdout"));
    r.err = readFile(dir_->file("stderr"));
    return r;
}

// Can be called while the child runs, as its output goes straight to a file.
std::string Process::outSoFar() const {
    return dir_ ? readFile(dir_->file("stdout")) : std::string();
}

RunResult run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    Process p;
    // The result needs no check: after a failed start, wait returns `started` false with the
    // reason in `err`.
    p.start(program, args, options);
    return p.wait();
}

}  // namespace kit
