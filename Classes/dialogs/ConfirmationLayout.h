#pragma once
// What the three confirmations (leave, restart, quit) share: nothing under them hears a touch,
// their layout's panel sits a little above the middle of the window with the "Tips" ribbon, and
// the question is laid out in the layout's text box in the language's font, dark red on the panel.

#include <string>

class BasicLayer;
namespace eng {
class Label;
class Node;
}  // namespace eng

namespace ConfirmationLayout {

struct Panel {
    eng::Node* dialogBg = nullptr;
    eng::Node* titleBg = nullptr;
};

// A touch listener on `dialog` that swallows every touch; its own buttons are drawn above it and
// hear first.
void swallowTouchesUnder(eng::Node* dialog);
// Binds `layout` into `dialog` and places panel and title for a window of winW x winH. False when
// the layout cannot be bound (logged by bindCsb): the dim mask alone still leaves with the back key.
bool lay(BasicLayer* dialog, const char* layout, float winW, float winH, Panel& out);
// Line spacing of the question: the font's own.
constexpr float kFontLineSpacing = -1.f;
// The question in "dialog_bg/content", centred both ways in the box; null without the box.
eng::Label* addQuestion(BasicLayer* dialog, const std::string& text, float fontSize, float lineSpacing);

}  // namespace ConfirmationLayout
