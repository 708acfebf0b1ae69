#include "engine/ClippingNode.h"

#include "engine/RenderQueue.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    if (c)
        c->setStencil(stencil);
    return c;
}

bool ClippingNode::init() {
    return true;
}

ClippingNode::~ClippingNode() {
    if (stencil_)
        stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_)
        return;
    if (stencil)
        stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning())
            stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // The stencil is not a child, but its actions run while the clipping node is on screen.
    if (stencil_ && isRunning() && !stencil_->isRunning())
        stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning())
        stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning())
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_)
        stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // Without a stencil there is nothing to clip against: the content shows as a plain node's would.
    if (!stencil_) {
        Node::visit(queue, parentToWorld);
        return;
    }
    AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    queue.beginClip(alphaThreshold_, inverted_);
    stencil_->visit(queue, world);
    queue.beginClipContent();
    Node::visit(queue, parentToWorld);
    queue.endClip();
}

}  // namespace eng
