#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "support/TestEnv.h"

namespace {

using eng::KeyValueStore;

constexpr int32_t kBurst = 1000000;  // more than the child can write before it is killed

std::string textFor(int32_t i) {
    return "saved-" + std::to_string(i) + std::string(200, '.');
}

// The child writes k0, k1, ... as fast as it can (ints and ~200-byte texts alternately) and reports
// each index on the pipe only after its set returned true.
[[noreturn]] void writeBurst(const std::string& path, int reportFd) {
    KeyValueStore store;
    if (!store.open(path))
        ::_exit(3);
    for (int32_t i = 0; i < kBurst; ++i) {
        const std::string key = "k" + std::to_string(i);
        bool ok = i % 2 == 0 ? store.setIntegerForKey(key, i) : store.setStringForKey(key, textFor(i));
        if (!ok)
            ::_exit(4);
        if (::write(reportFd, &i, sizeof i) != sizeof i)
            ::_exit(5);
    }
    ::_exit(0);
}

class KeyValueStoreCrash : public test::EngineTest {};

TEST_F(KeyValueStoreCrash, EveryWriteThatReturnedSurvivesSigkill) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = dataDir() + "/crash" + std::to_string(round) + ".db";
        // Kill after a random number of confirmed writes; the child is mid-write by then.
        const int killAfter = eng::Random::get().nextInt(1, 150);

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeBurst(path, fds[1]);
        }
        ::close(fds[1]);

        std::vector<int32_t> confirmed;
        bool killed = false;
        int32_t index;
        for (;;) {
            ssize_t n = ::read(fds[0], &index, sizeof index);
            if (n < 0 && errno == EINTR)
                continue;
            if (n != sizeof index)
                break;  // the child is gone and the pipe is drained
            confirmed.push_back(index);
            if (!killed && static_cast<int>(confirmed.size()) >= killAfter) {
                ::kill(pid, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        ASSERT_GE(static_cast<int>(confirmed.size()), killAfter);

        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_FALSE(logged("unusable"));
        for (int32_t i : confirmed) {
            const std::string key = "k" + std::to_string(i);
            if (i % 2 == 0)
                ASSERT_EQ(store.getIntegerForKey(key, -1), i) << key;
            else
                ASSERT_EQ(store.getStringForKey(key), textFor(i)) << key;
        }
        // Writes are confirmed in order, so the confirmed ones are exactly k0..kN.
        for (size_t j = 0; j < confirmed.size(); ++j) ASSERT_EQ(confirmed[j], static_cast<int32_t>(j));
    }
}

}  // namespace
