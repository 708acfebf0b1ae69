#pragma once
// Runs a program (the real game binary, a tool, a JVM) as a child process: no shell, so arguments
// pass as they are; its output is captured; every wait has a bound, past which the child and
// everything it started are killed. Tests on a loaded machine wait on the child's end, never on a
// guess of how long it takes: the bound is only there so a hung child fails instead of hanging CI.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class TempDir;

struct RunOptions {
    // Changes to the child's environment (the rest of this process's is kept): "NAME=value" sets,
    // a bare "NAME" removes.
    std::vector<std::string> env;
    // The child's working directory; empty: this process's.
    std::string workingDir;
    // The child's standard input; empty: /dev/null.
    std::string input;
    // stderr goes into `out` too, in the order written.
    bool mergeStderr = false;
    // The bound on a wait, in seconds of wall time.
    double timeoutSeconds = 300;
};

struct RunResult {
    bool started = false;
    int exitCode = -1;  // its exit status; -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, 0 when it exited
    bool timedOut = false;
    std::string out;
    std::string err;

    bool exitedWith(int code) const { return started && signal == 0 && exitCode == code; }
    // "exit 0", "signal 6", "killed after the wait's bound", "did not start", and stderr (its
    // start and end when long): what a failed expectation should print.
    std::string describe() const;
};

class Process {
public:
    Process();
    ~Process();  // a child still running is killed and reaped
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `program` (a path, or a name looked up in PATH) with these arguments.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options = {});
    pid_t pid() const { return pid_; }
    // True until the child has ended (it is reaped then).
    bool isRunning();
    // Sends `sig` to the child's process group (the child and what it started).
    void kill(int sig = SIGKILL);
    // Waits until the child ends, at most the options' bound (then kills it), and collects output.
    RunResult wait();
    // Waits at most `seconds` (never past the bound); true when the child has ended.
    bool waitFor(double seconds);
    // What the child wrote to stdout so far.
    std::string outSoFar() const;

private:
    bool reap(bool block);

    std::unique_ptr<TempDir> dir_;
    RunOptions options_;
    std::string startError_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    bool timedOut_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

// Starts, waits (with the bound) and collects: the usual way to run a program once.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const RunOptions& options = {});

}  // namespace kit
