#pragma once
// An in-process stand-in for a Java VM: static "methods" are C++ functions keyed by class path,
// name and signature (a wrong signature is "not found", as in a VM). Every call that found its
// method is recorded with its typed arguments, so tests can assert what crossed and in which order;
// the record keeps the most recent calls only (kDefaultCallLimit unless set), so a long session
// with the fake as its platform does not grow without bound.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JniBackend.h"

namespace eng {

class JniFakeRegistry : public JniBackend {
public:
    using Method = std::function<JniValue(const std::vector<JniValue>& args)>;
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        std::vector<JniValue> args;
    };

    // Replaces any method of the same class, name and signature. A method answering a value of the
    // wrong kind is treated as a failed call.
    void define(const std::string& classPath, const std::string& method, const std::string& signature,
                Method fn);
    void remove(const std::string& classPath, const std::string& method, const std::string& signature);
    void removeClass(const std::string& classPath);
    void clear();
    bool has(const std::string& classPath, const std::string& method, const std::string& signature) const;
    size_t methodCount() const;

    static constexpr size_t kDefaultCallLimit = 4096;

    // The recorded calls, oldest first: the last `callLimit()` of them.
    std::vector<Call> calls() const;
    // The recorded calls of one method name, in order.
    std::vector<Call> callsTo(const std::string& method) const;
    void clearCalls();
    // How many calls are kept; past it the oldest are forgotten. At least 1.
    void setCallLimit(size_t limit);
    size_t callLimit() const;
    // Every call since the registry was made or its calls cleared, kept or forgotten.
    size_t totalCalls() const;

    JniCallStatus callStatic(const std::string& classPath, const std::string& method,
                             const std::string& signature, const std::vector<JniValue>& args,
                             JniValue& result) override;
    const char* name() const override { return "fake"; }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, Method> methods_;
    std::map<std::string, size_t> classes_;  // methods per class, for "class not found"
    std::deque<Call> calls_;
    size_t callLimit_ = kDefaultCallLimit;
    size_t totalCalls_ = 0;
};

}  // namespace eng
