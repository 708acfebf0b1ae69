/*
 * Creates labels from a string-table key: both create() overloads go through initWithKey(), which
 * stores the key, resolves its text and takes the font of the language current at that moment.
 * Later, setLocalStringKey() looks up a text again but leaves the font as it was.
 */
#include "ui/lang/MultiLangLabelTTF.h"

#include "ui/lang/MultiLanguageManager.h"

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const eng::Color3B& color) {
    auto* l = eng::makeAutoreleased<MultiLangLabelTTF>();
    if (!l->initWithKey(key, fontSize, eng::Size(), eng::TextHAlign::Left, eng::TextVAlign::Top))
        return nullptr;
    // The colour parameter carries no alpha, so full opacity is supplied here.
    l->setTextColor(eng::Color4B(color.r, color.g, color.b, 255));
    return l;
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const eng::Size& dimensions, eng::TextHAlign hAlignment,
                                             eng::TextVAlign vAlignment) {
    auto* l = eng::makeAutoreleased<MultiLangLabelTTF>();
    if (!l->initWithKey(key, fontSize, dimensions, hAlignment, vAlignment))
        return nullptr;
    return l;
}

bool MultiLangLabelTTF::initWithKey(const std::string& key, float fontSize, const eng::Size& dimensions,
                                    eng::TextHAlign h, eng::TextVAlign v) {
    localStringKey = key;
    return initWithTTF(getLocalString(key), MultiLanguageManager::getInstance()->getLanguageFont(), fontSize,
                       dimensions, h, v);
}

void MultiLangLabelTTF::setLocalStringKey(const std::string& key) {
    localStringKey = key;
    // Passing the same key again is useful too: it picks up text merged since the last lookup.
    setString(getLocalString(key));
}
