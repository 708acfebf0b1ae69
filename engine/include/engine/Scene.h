#pragma once
// The root of a running tree. Its anchor is ignored and it covers the visible design area.

#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene() = default;
};

}  // namespace eng
