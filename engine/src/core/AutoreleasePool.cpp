#include "engine/AutoreleasePool.h"

#include <algorithm>

#include "engine/Ref.h"

namespace eng {

AutoreleasePool& AutoreleasePool::get() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* obj) {
    pending_.push_back(obj);
}

void AutoreleasePool::drain() {
    // Swap first: releases may destroy objects whose destructors autorelease again.
    std::vector<Ref*> batch;
    batch.swap(pending_);
    for (Ref* obj : batch) obj->release();
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(pending_.begin(), pending_.end(), obj) != pending_.end();
}

}  // namespace eng
