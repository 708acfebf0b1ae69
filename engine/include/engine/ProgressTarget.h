#pragma once
// Something with a percentage that the progress actions can drive (progress timers, loading bars).

namespace eng {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;  // 0..100
    virtual float getPercentage() const = 0;
};

}  // namespace eng
