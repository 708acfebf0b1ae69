#pragma once
// Shows its children only where its stencil node draws pixels whose alpha exceeds the threshold
// (or only outside them, when inverted).

#include "engine/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // Pixels of the stencil with alpha above this count (0..1); 1 means the stencil's whole quads.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

    ClippingNode() = default;

protected:
    ~ClippingNode() override;

private:
    Node* stencil_ = nullptr;  // retained, not a child
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace eng
