#pragma once
// A text label that shows the localised text of a key, in the current language's font.

#include <string>

#include "engine/Label.h"

class MultiLangLabelTTF : public eng::Label {
public:
    static MultiLangLabelTTF* create(const std::string& key, float fontSize, const eng::Color3B& color);
    static MultiLangLabelTTF* create(const std::string& key, float fontSize, const eng::Size& dimensions,
                                     eng::TextHAlign hAlignment, eng::TextVAlign vAlignment);

    virtual const std::string& getLocalStringKey() const { return localStringKey; }
    // Shows the text of the new key.
    virtual void setLocalStringKey(const std::string& key);

    MultiLangLabelTTF() = default;

protected:
    ~MultiLangLabelTTF() override = default;

private:
    bool initWithKey(const std::string& key, float fontSize, const eng::Size& dimensions, eng::TextHAlign h,
                     eng::TextVAlign v);
    std::string localStringKey;
};
