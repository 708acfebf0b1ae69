/*
 * Holds three positions that start out equal; each moveTo shifts the current one into the previous
 * one, so getDelta covers the latest move alone and is zero before the first.
 */
#pragma once
// One finger on the screen, in design (world) coordinates.

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    explicit Touch(int id, const Vec2& location)
        : id_(id), start_(location), prev_(location), loc_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return loc_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return loc_ - prev_; }
    void moveTo(const Vec2& location) {
        // Must come before loc_ is overwritten, or getDelta would give zero.
        prev_ = loc_;
        loc_ = location;
    }

private:
    int id_;
    Vec2 start_, prev_, loc_;
};

}  // namespace eng
