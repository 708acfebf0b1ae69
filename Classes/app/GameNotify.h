#pragma once
// Posting and observing the game's broadcast events from game code.

#include <functional>
#include <string>

namespace eng {
class Ref;
}

namespace GameNotify {

void post(const std::string& name, eng::Ref* payload = nullptr);
// Posts a fresh IntBox holding `value`.
void postInt(const std::string& name, int value);
void observe(const void* observer, const std::string& name, std::function<void(eng::Ref*)> handler);
void forget(const void* observer, const std::string& name);
void forgetAll(const void* observer);
// The IntBox value of a payload, or `fallback` when the payload is not an IntBox.
int intOf(eng::Ref* payload, int fallback = 0);

}  // namespace GameNotify
