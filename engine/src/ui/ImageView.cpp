/*
 * Shows one picture stretched over the view's box or, with a slice inset of zero or more, as a
 * nine-slice sprite. After a successful load, loadTexture goes through setSliceInset, which
 * rebuilds the slice and ends in fit. The view holds a reference to both sprites and visits one of
 * them from draw, where the slice takes precedence.
 */
#include "engine/ui/ImageView.h"

#include "engine/NineSliceSprite.h"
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
    if (slice_)
        slice_->release();
}

// A negative inset turns slicing off, and the plain sprite is drawn again. With no picture yet,
// the inset is just stored until loadTexture passes it back in.
void ImageView::setSliceInset(float inset) {
    sliceInset_ = inset;
    if (slice_)
        slice_->release();
    slice_ = nullptr;
    if (inset >= 0.f && !picture_.empty()) {
        slice_ = source_ == PictureSource::Frame ? NineSliceSprite::createWithSpriteFrameName(picture_)
                                                 : NineSliceSprite::create(picture_);
        if (slice_) {
            slice_->retain();
            slice_->setInsets(inset, inset, inset, inset);
        }
    }
    fit();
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
    // The base class call leaves sizeFromFile_ set, so the next picture can resize the view too.
    if (sizeFromFile_)
        Node::setContentSize(renderer_->getContentSize());
    setSliceInset(sliceInset_);  // re-cuts the new picture when sliced; fits either way
}

void ImageView::setContentSize(const Size& size) {
    sizeFromFile_ = false;
    Node::setContentSize(size);
    fit();
}

void ImageView::fit() {
    const Size& box = getContentSize();
    if (slice_) {
        slice_->setAnchorPoint(Vec2(0.5f, 0.5f));
        slice_->setPosition(box.width / 2.f, box.height / 2.f);
        // The slice gets the box as its size rather than a scale, so its borders are not stretched
        // with the middle.
        slice_->setPreferredSize(box);
    }
    if (!renderer_)
        return;
    const Size& pic = renderer_->getContentSize();
    renderer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer_->setPosition(box.width / 2.f, box.height / 2.f);
    // A 64 x 32 picture in a 128 x 128 box gets scales 2 and 4. An empty side keeps 1 to avoid
    // dividing by zero.
    renderer_->setScale(pic.width > 0.f ? box.width / pic.width : 1.f,
                        pic.height > 0.f ? box.height / pic.height : 1.f);
}

void ImageView::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (slice_) {
        slice_->setGrey(!isBright());
        slice_->updateDisplayedOpacity(getDisplayedOpacity());
        slice_->updateDisplayedColor(getDisplayedColor());
        slice_->visit(queue, nodeToWorld);
        return;
    }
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
    // Set before loadTexture, which cuts the slice with this inset.
    sliceInset_ = v->sliceInset_;
    loadTexture(v->picture_, v->source_);
    // An explicit size goes in last, because the load may have applied the picture's own.
    if (!v->sizeFromFile_)
        setContentSize(size);
}

}  // namespace eng::ui
