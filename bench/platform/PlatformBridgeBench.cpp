// One platform call through each backing: the fake registry (unit tests, --platform stub) and the
// hosted Java VM (--platform jvm). Both go through the whole facade: CPlatformDelegate ->
// CAndroidIosDelegate -> CJavaHelper -> the engine's JNI helper.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/JniVm.h"
#include "engine/Log.h"
#include "platform/CPlatformDelegate.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/TempDir.h"

namespace {

// Times a remote-value lookup, as an int and as a string, with the same loop over two
// interchangeable backends. Each backend is created on first use and kept in function statics,
// because the benchmark library may call a benchmark function several times while it settles the
// iteration count. The shared loop installs the backend it is given in the JNI helper, makes the
// calls and uninstalls it again, so one case does not leave its backend to the next.
std::shared_ptr<eng::JniBackend> fakeBackend() {
    static kit::TempDir dir("corvanta-bench");
    static std::unique_ptr<CPlatformStandIn> standIn = std::make_unique<CPlatformStandIn>(dir.path());
    static std::shared_ptr<eng::JniFakeRegistry> registry = [] {
        auto r = std::make_shared<eng::JniFakeRegistry>();
        standIn->install(*r);
        return r;
    }();
    // The registry outlives a single run, so calls recorded by an earlier one are dropped here.
    registry->clearCalls();
    return registry;
}

std::shared_ptr<eng::JniBackend> jvmBackend() {
    static kit::TempDir dir("corvanta-bench-jvm");
    // The start is tried once per process and its result remembered: after a failure, later calls
    // return null without trying again.
    static bool started = CPlatformSetup::startJvm(CPlatformSetup::findPlatformJar(), dir.path(), false);
    return started ? std::static_pointer_cast<eng::JniBackend>(eng::JniVm::running()) : nullptr;
}

void quiet() {
    eng::setLogSink([](const std::string&) {});
}

void run(benchmark::State& state, std::shared_ptr<eng::JniBackend> backend, bool text) {
    quiet();
    if (!backend) {
        state.SkipWithError("backend unavailable");
        return;
    }
    eng::JniHelper::setBackend(backend);
    // Null for the hosted VM, which turns the periodic clearing off there.
    auto fake = std::dynamic_pointer_cast<eng::JniFakeRegistry>(backend);
    // Counts calls on the fake only. The mask lets the clearing through at 1024, 2048 and so on,
    // which bounds the record while spreading the cost of clearing over 1024 calls.
    int64_t n = 0;
    for (auto _ : state) {
        if (text)
            benchmark::DoNotOptimize(CPlatformDelegate::getRemoteStringValue("Types_cfg"));
        else
            benchmark::DoNotOptimize(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"));
        // The registry keeps every call for the tests; the benchmark does not need them.
        if (fake && (++n & 1023) == 0)
            fake->clearCalls();
    }
    eng::JniHelper::setBackend(nullptr);
}

void BM_FakeRegistry_RemoteInt(benchmark::State& s) {
    run(s, fakeBackend(), false);
}
void BM_FakeRegistry_RemoteString(benchmark::State& s) {
    run(s, fakeBackend(), true);
}
// The argument is evaluated before the timed loop begins, so starting the VM is not in the figure.
void BM_HostedJvm_RemoteInt(benchmark::State& s) {
    run(s, jvmBackend(), false);
}
void BM_HostedJvm_RemoteString(benchmark::State& s) {
    run(s, jvmBackend(), true);
}

}  // namespace

BENCHMARK(BM_FakeRegistry_RemoteInt);
BENCHMARK(BM_FakeRegistry_RemoteString);
BENCHMARK(BM_HostedJvm_RemoteInt);
BENCHMARK(BM_HostedJvm_RemoteString);
