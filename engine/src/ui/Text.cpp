#include "engine/ui/Text.h"

#include "engine/Label.h"

namespace eng::ui {

namespace {
void placeLabel(Label* label, const Size& box) {
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(box.width / 2.f, box.height / 2.f);
}

// Both text widgets draw their label in their own box, with their own displayed colour.
void drawOwnedLabel(Label* label, const Node& owner, RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!label)
        return;
    placeLabel(label, owner.getContentSize());
    label->updateDisplayedOpacity(owner.getDisplayedOpacity());
    label->updateDisplayedColor(owner.getDisplayedColor());
    label->visit(queue, nodeToWorld);
}
}  // namespace

// ---- Text ---------------------------------------------------------------------------------------

Text* Text::create() {
    return makeAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& font, float size) {
    Text* t = create();
    if (!t)
        return nullptr;
    t->font_ = font;
    t->size_ = size;
    t->setString(text);
    return t;
}

Text::~Text() {
    if (label_)
        label_->release();
}

void Text::rebuild() {
    if (label_)
        label_->release();
    label_ = Label::createWithTTF(text_, font_, size_, Size(), TextHAlign::Center, TextVAlign::Center);
    if (!label_)
        return;
    label_->retain();
    label_->setTextColor(textColor_);
    if (areaWidth_ > 0.f)
        label_->setMaxLineWidth(areaWidth_);
    if (shadow_)
        label_->enableShadow(shadowColor_, shadowOffset_);
    setContentSize(label_->getContentSize());
    placeLabel(label_, getContentSize());
}

void Text::setString(const std::string& text) {
    text_ = text;
    rebuild();
}

void Text::setFontName(const std::string& font) {
    font_ = font;
    rebuild();
}

void Text::setFontSize(float size) {
    size_ = size;
    rebuild();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (label_)
        label_->setTextColor(color);
}

void Text::setTextAreaWidth(float width) {
    areaWidth_ = width > 0.f ? width : 0.f;
    rebuild();
}

void Text::enableShadow(const Color4B& color, const Size& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    rebuild();
}

void Text::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    drawOwnedLabel(label_, *this, queue, nodeToWorld);
}

void Text::copySpecialProperties(const Widget* from) {
    auto* t = dynamic_cast<const Text*>(from);
    if (!t)
        return;
    font_ = t->font_;
    size_ = t->size_;
    textColor_ = t->textColor_;
    areaWidth_ = t->areaWidth_;
    shadow_ = t->shadow_;
    shadowColor_ = t->shadowColor_;
    shadowOffset_ = t->shadowOffset_;
    Size size = t->getContentSize();
    setString(t->text_);
    setContentSize(size);
}

// ---- TextBMFont -----------------------------------------------------------------------------------

TextBMFont* TextBMFont::create() {
    return makeAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t)
        return nullptr;
    t->fnt_ = fntFile;
    t->setString(text);
    return t;
}

TextBMFont::~TextBMFont() {
    if (label_)
        label_->release();
}

void TextBMFont::rebuild() {
    if (label_)
        label_->release();
    label_ = nullptr;
    if (fnt_.empty())
        return;
    label_ = Label::createWithBMFont(fnt_, text_, TextHAlign::Center);
    if (!label_)
        return;
    label_->retain();
    setContentSize(label_->getContentSize());
    placeLabel(label_, getContentSize());
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fnt_ = fntFile;
    rebuild();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (label_) {
        label_->setString(text);
        setContentSize(label_->getContentSize());
    } else {
        rebuild();
    }
}

void TextBMFont::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    drawOwnedLabel(label_, *this, queue, nodeToWorld);
}

void TextBMFont::copySpecialProperties(const Widget* from) {
    auto* t = dynamic_cast<const TextBMFont*>(from);
    if (!t)
        return;
    fnt_ = t->fnt_;
    setString(t->text_);
}

}  // namespace eng::ui
