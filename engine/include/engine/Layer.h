#pragma once
// A full-screen container; screens and dialogs derive from it. Its anchor is ignored, so children
// are placed from its bottom-left corner.

#include "engine/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    Layer() = default;
};

}  // namespace eng
