#pragma once
// Appends every posted broadcast event to a file: game-clock time, name and payload (an IntBox
// value, the kind of object, or "-"), tab-separated, one per line.

#include <cstdio>
#include <string>

namespace eng {
class Ref;
}

class EventTrace {
public:
    EventTrace() = default;
    ~EventTrace();
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    bool open(const std::string& path);
    void record(double time, const std::string& name, eng::Ref* payload);
    // "-" for none, the value of an IntBox, otherwise the payload's class name.
    static std::string describePayload(eng::Ref* payload);

private:
    FILE* file_ = nullptr;
};
