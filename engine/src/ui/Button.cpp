/*
 * Draws a button as one of up to three pictures, with an optional title on top. The loaders
 * replace a picture and then call fitRenderers, which stretches the pictures over the content box
 * and centres the title. Pictures and title are not added as children here: the button holds its
 * own reference to each and visits them from draw, handing down its opacity. Until setContentSize
 * is called, the box takes the size of each normal picture that loads.
 */
#include "engine/ui/Button.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace eng::ui {

namespace {
// Takes the pointer by reference so that the field is nulled together with the release. A reload
// that then fails leaves null, not a pointer to a released sprite.
void dropRenderer(Sprite*& r) {
    if (r)
        r->release();
    r = nullptr;
}
}  // namespace

Button* Button::create() {
    return makeAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureSource source) {
    Button* b = create();
    if (b)
        b->loadTextures(normal, pressed, disabled, source);
    return b;
}

Button::~Button() {
    dropRenderer(normalR_);
    dropRenderer(pressedR_);
    dropRenderer(disabledR_);
    if (title_)
        title_->release();
}

bool Button::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

// Returns a sprite with one reference owned by the caller, or null for an empty name or a failed
// load. It reads source_, so the loaders set that first.
Sprite* Button::makeRenderer(const std::string& name) const {
    if (name.empty())
        return nullptr;
    Sprite* s =
        source_ == PictureSource::Frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (s)
        s->retain();
    return s;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, PictureSource source) {
    source_ = source;
    normal_ = name;
    dropRenderer(normalR_);
    normalR_ = makeRenderer(name);
    // Only the normal picture sets the size. Node::setContentSize is called directly because the
    // button's own version would clear sizeFromFile_ and stop later pictures from resizing it.
    if (normalR_ && sizeFromFile_) {
        Node::setContentSize(normalR_->getContentSize());
    }
    fitRenderers();
}

void Button::loadTexturePressed(const std::string& name, PictureSource source) {
    source_ = source;
    pressed_ = name;
    dropRenderer(pressedR_);
    pressedR_ = makeRenderer(name);
    fitRenderers();
}

void Button::loadTextureDisabled(const std::string& name, PictureSource source) {
    source_ = source;
    disabled_ = name;
    dropRenderer(disabledR_);
    disabledR_ = makeRenderer(name);
    fitRenderers();
}

void Button::setContentSize(const Size& size) {
    // From here on, new normal pictures are stretched to this size instead of changing it.
    sizeFromFile_ = false;
    Node::setContentSize(size);
    fitRenderers();
}

// Pictures fill the button's box, centred.
void Button::fitRenderers() {
    const Size& box = getContentSize();
    for (Sprite* r : {normalR_, pressedR_, disabledR_}) {
        if (!r)
            continue;
        r->setAnchorPoint(Vec2(0.5f, 0.5f));
        r->setPosition(box.width / 2.f, box.height / 2.f);
        const Size& pic = r->getContentSize();
        // Each axis scales on its own: a 50 x 20 picture in a 100 x 60 box gets scales 2 and 3. An
        // empty side keeps 1, which avoids a division by zero.
        r->setScale(pic.width > 0.f ? box.width / pic.width : 1.f,
                    pic.height > 0.f ? box.height / pic.height : 1.f);
    }
    if (title_)
        title_->setPosition(box.width / 2.f, box.height / 2.f);
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    // The label is made on the first non-empty text. After that it is kept, and an empty text only
    // blanks it.
    if (!title_ && !text.empty()) {
        title_ = Label::createWithTTF(text, titleFont_, titleSize_, Size(), TextHAlign::Center,
                                      TextVAlign::Center);
        if (title_) {
            title_->retain();
            title_->setAnchorPoint(Vec2(0.5f, 0.5f));
            title_->setColor(titleColor_);
        }
    } else if (title_) {
        title_->setString(text);
    }
    fitRenderers();
}

std::string Button::getTitleText() const {
    return titleText_;
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) {
        std::string text = titleText_;
        title_->release();
        // With title_ null, setTitleText takes its creating branch, which reads the new size and
        // font.
        title_ = nullptr;
        setTitleText(text);
    }
}

void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    setTitleFontSize(titleSize_);  // rebuilds the title label
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_)
        title_->setColor(color);
}

// 2 is disabled, 1 pressed, 0 normal. A state whose picture is missing falls through to the next
// test, so draw finds a picture for states 1 and 2.
int Button::getShownState() const {
    if (!isEnabled() && disabledR_)
        return 2;
    if (isHighlighted() && pressedR_)
        return 1;
    return 0;
}

void Button::onPressStateChanged() {}

void Button::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    Sprite* shown = normalR_;
    int state = getShownState();
    if (state == 2)
        shown = disabledR_;
    if (state == 1)
        shown = pressedR_;
    if (!shown)
        return;
    // Refitting resets the scale, so the zoom below does not build up from frame to frame. With
    // zoomScale_ 0.1, a fitted scale of 2 is drawn at 2.2.
    fitRenderers();
    if (state == 0 && isHighlighted() && zoomScale_ > 0.f) {
        shown->setScale(shown->getScaleX() * (1.f + zoomScale_), shown->getScaleY() * (1.f + zoomScale_));
    }
    shown->setGrey(!isBright());
    shown->updateDisplayedOpacity(getDisplayedOpacity());
    shown->updateDisplayedColor(getDisplayedColor());
    shown->visit(queue, nodeToWorld);
    if (title_) {
        title_->updateDisplayedOpacity(getDisplayedOpacity());
        title_->visit(queue, nodeToWorld);
    }
}

void Button::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const Button*>(from);
    if (!b)
        return;
    bool fromFile = b->sizeFromFile_;
    Size size = b->getContentSize();
    loadTextures(b->normal_, b->pressed_, b->disabled_, b->source_);
    if (!fromFile)
        setContentSize(size);
    zoomScale_ = b->zoomScale_;
    // Font, size and colour go in before the text, because setTitleText reads them when it creates
    // the label.
    titleSize_ = b->titleSize_;
    titleFont_ = b->titleFont_;
    titleColor_ = b->titleColor_;
    if (!b->titleText_.empty())
        setTitleText(b->titleText_);
}

}  // namespace eng::ui
