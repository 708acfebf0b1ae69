#pragma once
// A shake that grows from nothing to full strength over its duration and puts the node back where
// it started when it stops.

#include "engine/Action.h"
#include "engine/Geometry.h"

class ShakeAction : public eng::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;

    ShakeAction() = default;

private:
    eng::Vec2 startPosition;
    float strengthX = 0.f, strengthY = 0.f;
};
