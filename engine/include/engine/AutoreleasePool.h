#pragma once
// The pool of pending releases. `Ref::autorelease` adds to it; the director drains it at the end of
// every frame. Tests that do not tick a director drain it themselves.

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& get();
    void add(Ref* obj);
    // Releases everything added so far. Objects autoreleased while draining go to the next drain.
    void drain();
    bool contains(const Ref* obj) const;
    size_t size() const { return pending_.size(); }

private:
    std::vector<Ref*> pending_;
};

}  // namespace eng
