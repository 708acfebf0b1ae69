#include "engine/ui/ImageView.h"

#include "engine/Sprite.h"

namespace eng::ui {

ImageView* ImageView::create() {
    return makeAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& picture, PictureSource source) {
    ImageView* v = create();
    if (v)
        v->loadTexture(picture, source);
    return v;
}

ImageView::~ImageView() {
    if (renderer_)
        renderer_->release();
}

void ImageView::loadTexture(const std::string& picture, PictureSource source) {
    picture_ = picture;
    source_ = source;
    if (renderer_)
        renderer_->release();
    renderer_ = nullptr;
    if (picture.empty())
        return;
    renderer_ =
        source == PictureSource::Frame ? Sprite::createWithSpriteFrameName(picture) : Sprite::create(picture);
    if (!renderer_)
        return;
    renderer_->retain();
    if (sizeFromFile_)
        Node::setContentSize(renderer_->getContentSize());
    fit();
}

void ImageView::setContentSize(const Size& size) {
    sizeFromFile_ = false;
    Node::setContentSize(size);
    fit();
}

void ImageView::fit() {
    if (!renderer_)
        return;
    const Size& box = getContentSize();
    const Size& pic = renderer_->getContentSize();
    renderer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer_->setPosition(box.width / 2.f, box.height / 2.f);
    renderer_->setScale(pic.width > 0.f ? box.width / pic.width : 1.f,
                        pic.height > 0.f ? box.height / pic.height : 1.f);
}

void ImageView::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!renderer_)
        return;
    renderer_->setGrey(!isBright());
    renderer_->updateDisplayedOpacity(getDisplayedOpacity());
    renderer_->updateDisplayedColor(getDisplayedColor());
    renderer_->visit(queue, nodeToWorld);
}

void ImageView::copySpecialProperties(const Widget* from) {
    auto* v = dynamic_cast<const ImageView*>(from);
    if (!v)
        return;
    Size size = v->getContentSize();
    loadTexture(v->picture_, v->source_);
    if (!v->sizeFromFile_)
        setContentSize(size);
}

}  // namespace eng::ui
