#pragma once
// The game's boxed integer: the payload of events that carry a number. A fresh box is made for
// every post; observers only read it during delivery.

#include <cstdint>

#include "engine/Ref.h"

class IntBox : public eng::Ref {
public:
    static IntBox* create(int32_t value);
    int32_t getValue() const { return value_; }

private:
    explicit IntBox(int32_t v) : value_(v) {}
    const int32_t value_;
};
