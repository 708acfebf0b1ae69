#pragma once
// Fitting laid-out nodes to windows of other shapes than the design area (720 x 1280): a strip
// widened to the window, a background scaled like the screens' backgrounds, a panel that takes the
// extra height of a tall window. Each does nothing for a null node.

namespace eng {
class Node;
}

// Horizontal scale := window width / design width.
void adjustNodeWidthByScale(eng::Node* node);
// Scale := GameConfig::getBgScale(), the scale the screens give their backgrounds.
void adjustNodeToFullScreen(eng::Node* node);
// Content height += window height - design height; the width stays.
void adjustNodeHeight(eng::Node* node);
