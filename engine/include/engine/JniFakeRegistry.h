#pragma once
// An in-process stand-in for a Java VM: static "methods" are C++ functions keyed by class path,
// name and signature (a wrong signature is "not found", as in a VM). Every call that found its
// method is recorded with its typed arguments, so tests can assert what crossed and in which order.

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

    std::vector<Call> calls() const;
    // The calls of one method name, in order.
    std::vector<Call> callsTo(const std::string& method) const;
    void clearCalls();

    JniCallStatus callStatic(const std::string& classPath, const std::string& method,
                             const std::string& signature, const std::vector<JniValue>& args,
                             JniValue& result) override;
    const char* name() const override { return "fake"; }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, Method> methods_;
    std::map<std::string, size_t> classes_;  // methods per class, for "class not found"
    std::vector<Call> calls_;
};

}  // namespace eng
