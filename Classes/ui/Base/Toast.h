#pragma once
// A short message that pops up over the running scene, waits, fades and removes itself.

#include <functional>
#include <string>

namespace eng {
class Node;
}

// The toast's node (already on the running scene), or null when no scene runs.
eng::Node* showToast(const std::string& text, std::function<void()> callback = nullptr);
