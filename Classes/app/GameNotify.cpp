/*
 * Forwards posts and registrations to the Director's event bus, so senders and observers meet on
 * the same bus without holding it themselves.
 */
#include "app/GameNotify.h"

#include "app/IntBox.h"
#include "engine/Director.h"

namespace GameNotify {

static eng::EventBus& bus() {
    return eng::Director::getInstance()->getEventBus();
}

void post(const std::string& name, eng::Ref* payload) {
    bus().post(name, payload);
}

void postInt(const std::string& name, int value) {
    bus().post(name, IntBox::create(value));
}

void observe(const void* observer, const std::string& name, std::function<void(eng::Ref*)> handler) {
    bus().addObserver(observer, name, std::move(handler));
}

void forget(const void* observer, const std::string& name) {
    bus().removeObserver(observer, name);
}

void forgetAll(const void* observer) {
    bus().removeAllObservers(observer);
}

// The cast gives null both for a null payload and for another Ref type, so either one yields the
// fallback.
int intOf(eng::Ref* payload, int fallback) {
    auto* box = dynamic_cast<IntBox*>(payload);
    return box ? box->getValue() : fallback;
}

}  // namespace GameNotify
