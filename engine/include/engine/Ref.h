#pragma once
// Intrusive reference counting for scene objects, actions and payloads.
//
// A freshly constructed Ref has one reference owned by its creator. The usual `create()` idiom
// hands that reference to the autorelease pool, which the director drains once per frame: an
// object nobody retained by then is destroyed. Containers (a parent's child list, the action
// manager, RefPtr) retain what they hold.

#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the last one destroys the object.
    void release();
    // Schedules one release for the next pool drain and returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

// Strong pointer for Ref objects held by plain C++ code.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_)
            p_->release();
    }
    RefPtr& operator=(RefPtr o) {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }
    void reset() { *this = RefPtr(); }

private:
    T* p_ = nullptr;
};

// Allocates, initialises and autoreleases; a failed init destroys the object and yields null.
// This is the body of almost every static `create()`; the class's constructor must be public
// (its destructor stays protected, so only the reference count can destroy it).
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

}  // namespace eng
