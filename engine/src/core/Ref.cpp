/*
 * Implements intrusive reference counting: the release that brings the count to zero deletes the
 * object, and autorelease hands it to the AutoreleasePool.
 */
#include "engine/Ref.h"

#include <cassert>

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) {
        logError("Ref::release on a dead object %p", static_cast<void*>(this));
        return;
    }
    // After the delete no member may be touched, so this stays the last statement.
    if (--refs_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::get().add(this);
    return this;
}

}  // namespace eng
