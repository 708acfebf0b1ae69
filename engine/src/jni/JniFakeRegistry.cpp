/*
 * Answers static method calls from a table of functions keyed by class, method and signature, and
 * records the calls it finds a function for. classes_ counts the methods per class, which lets
 * callStatic tell an unknown class from an unknown method. One mutex guards the table, the counts
 * and the call log, and is released before a registered function runs.
 */
#include "engine/JniFakeRegistry.h"

#include "engine/Log.h"

namespace eng {

void JniFakeRegistry::define(const std::string& classPath, const std::string& method,
                             const std::string& signature, Method fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto inserted = methods_.insert_or_assign(Key(classPath, method, signature), std::move(fn));
    // Replacing an existing method must not raise the count, or remove would never bring it back
    // to zero.
    if (inserted.second)
        ++classes_[classPath];
}

void JniFakeRegistry::remove(const std::string& classPath, const std::string& method,
                             const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The count drops only if something was erased. At zero the class goes too, and later calls
    // report ClassNotFound instead of MethodNotFound.
    if (methods_.erase(Key(classPath, method, signature)) && --classes_[classPath] == 0)
        classes_.erase(classPath);
}

void JniFakeRegistry::removeClass(const std::string& classPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    // erase returns the following element, so the iterator advances exactly once on either branch.
    for (auto it = methods_.begin(); it != methods_.end();)
        it = std::get<0>(it->first) == classPath ? methods_.erase(it) : std::next(it);
    classes_.erase(classPath);
}

// Call limit set by setCallLimit survives this.
void JniFakeRegistry::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.clear();
    classes_.clear();
    calls_.clear();
    totalCalls_ = 0;
}

bool JniFakeRegistry::has(const std::string& classPath, const std::string& method,
                          const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return methods_.count(Key(classPath, method, signature)) != 0;
}

size_t JniFakeRegistry::methodCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return methods_.size();
}

std::vector<JniFakeRegistry::Call> JniFakeRegistry::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<Call>(calls_.begin(), calls_.end());
}

std::vector<JniFakeRegistry::Call> JniFakeRegistry::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method)
            out.push_back(c);
    return out;
}

void JniFakeRegistry::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    totalCalls_ = 0;
}

void JniFakeRegistry::setCallLimit(size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least 1, so callStatic always has an entry to drop when the log is full. Lowering the
    // limit discards the oldest calls.
    callLimit_ = limit < 1 ? 1 : limit;
    while (calls_.size() > callLimit_) calls_.pop_front();
}

size_t JniFakeRegistry::callLimit() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callLimit_;
}

// Counts calls already dropped from the log as well: with limit 2, five calls leave two entries
// and a total of 5.
size_t JniFakeRegistry::totalCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return totalCalls_;
}

JniCallStatus JniFakeRegistry::callStatic(const std::string& classPath, const std::string& method,
                                          const std::string& signature, const std::vector<JniValue>& args,
                                          JniValue& result) {
    Method fn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!classes_.count(classPath))
            return JniCallStatus::ClassNotFound;
        auto it = methods_.find(Key(classPath, method, signature));
        if (it == methods_.end())
            return JniCallStatus::MethodNotFound;
        // Copied, so the function stays valid even if it is redefined or removed once the lock is
        // gone.
        fn = it->second;
        if (calls_.size() >= callLimit_)
            calls_.pop_front();
        // Logged before the function runs, so the function finds its own call in calls(). Failed
        // lookups return earlier and are not logged.
        calls_.push_back(Call{classPath, method, signature, args});
        ++totalCalls_;
    }
    // Called unlocked: a method may define others or call back into the registry.
    result = fn(args);
    return JniCallStatus::Ok;
}

}  // namespace eng
