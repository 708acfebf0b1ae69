#pragma once
// A desktop overlay over the running scene (the leaderboard, a web page): while it is up every touch
// that reaches it ends there (its own buttons, drawn above it, hear first) and the back key closes it
// and goes no further. Main thread.

#include "engine/Layer.h"

namespace eng {
class KeyListener;
}

class ModalOverlay : public eng::Layer {
public:
    void onEnter() override;
    void onExit() override;
    virtual void close() = 0;

protected:
    ~ModalOverlay() override;

private:
    eng::KeyListener* keyListener_ = nullptr;  // retained
};
