/*
 * Appends one tab-separated line per event to a file, giving the payload as a number or type name;
 * record does nothing until open succeeds.
 */
#include "EventTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "app/IntBox.h"

EventTrace::~EventTrace() {
    if (file_)
        std::fclose(file_);
}

bool EventTrace::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

std::string EventTrace::describePayload(eng::Ref* payload) {
    if (!payload)
        return "-";
    if (auto* box = dynamic_cast<IntBox*>(payload))
        return std::to_string(box->getValue());
    // Dereferencing gives the object's runtime class, not eng::Ref; null has already returned.
    const char* mangled = typeid(*payload).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : mangled;
    // The demangler mallocs its result, so it is freed once copied; null is harmless.
    std::free(readable);
    return out;
}

void EventTrace::record(double time, const std::string& name, eng::Ref* payload) {
    if (!file_)
        return;
    std::fprintf(file_, "%.4f\t%s\t%s\n", time, name.c_str(), describePayload(payload).c_str());
    // Flushed per event, so a crash keeps the lines already written.
    std::fflush(file_);
}
