#pragma once
// A two-layer progress bar: the back at 100 % (draw order 0) and the fill over it (draw order 1),
// both bar-type progress displays growing in one of four directions.

#include <string>

#include "engine/Node.h"

namespace eng {
class ProgressTimer;
}

enum eProgressDirection {
    PROGRESS_LEFT_TO_RIGHT = 0,
    PROGRESS_RIGHT_TO_LEFT = 1,
    PROGRESS_BOTTOM_TO_TOP = 2,
    PROGRESS_TOP_TO_BOTTOM = 3,
};

class vokUIProgressBar : public eng::Node {
public:
    // Each picture a frame name or a file path (vok_CreateSprite); the fill grows left to right.
    // With an empty back name the bar has no back and takes the fill's size.
    static vokUIProgressBar* create(const std::string& fillPicture, const std::string& backPicture);

    // Clamped to [0, 100]; NaN shows an empty bar.
    void setPercentage(float percent);
    float getPercentage() const;
    void setDirection(eProgressDirection d);
    eProgressDirection getDirection() const { return direction; }
    void setProgressColor(const eng::Color3B& color);
    void setAnchorPoint(const eng::Vec2& anchor) override;
    // Animated fill (the game itself sets values directly).
    void animToVal(float duration, float toPercent);
    void animFromValToVal(float duration, float fromPercent, float toPercent);

    eng::ProgressTimer* getFill() const { return fill; }
    eng::ProgressTimer* getBack() const { return back; }

    vokUIProgressBar() = default;

protected:
    ~vokUIProgressBar() override = default;

private:
    bool initWith(const std::string& fillPicture, const std::string& backPicture);
    eng::ProgressTimer* back = nullptr;  // children
    eng::ProgressTimer* fill = nullptr;
    eProgressDirection direction = PROGRESS_LEFT_TO_RIGHT;
};
