/*
 * Delivers named events to registered handlers, in the order they were added, and tolerates
 * handlers that change the registrations meanwhile. Removal only sets a flag on the shared
 * Observer; post() walks a copy of the list and checks that flag before each call. Flagged entries
 * are erased later, by an add under the same name or when the outermost post ends.
 */
#include "engine/EventBus.h"

#include <algorithm>

#include "engine/Ref.h"

namespace eng {

// An observer has at most one live handler per name, so adding again replaces the old one. The old
// entry is flagged as well as erased, because a running post may still hold it in its copy; the
// new handler is first heard in the next post.
void EventBus::addObserver(const void* observer, const std::string& name, Handler handler) {
    auto& list = byName_[name];
    for (auto& o : list)
        if (!o->removed && o->observer == observer)
            o->removed = true;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& o) { return o->removed; }),
               list.end());
    list.push_back(std::make_shared<Observer>(Observer{observer, std::move(handler)}));
}

void EventBus::removeObserver(const void* observer, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end())
        return;
    // Only flag here: a post may be walking this list. The flagged entries go on the next add.
    for (auto& o : it->second)
        if (o->observer == observer)
            o->removed = true;
}

void EventBus::removeAllObservers(const void* observer) {
    for (auto& [name, list] : byName_)
        for (auto& o : list)
            if (o->observer == observer)
                o->removed = true;
}

bool EventBus::hasObserver(const void* observer, const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& o) { return !o->removed && o->observer == observer; });
}

size_t EventBus::observerCount(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end())
        return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& o) { return !o->removed; }));
}

// The payload is held until the last handler has returned. The hook sees each post, even one
// without observers.
void EventBus::post(const std::string& name, Ref* payload) {
    RefPtr<Ref> keep(payload);
    if (postHook_)
        postHook_(name, payload);
    auto it = byName_.find(name);
    if (it == byName_.end())
        return;
    // Walk a copy: handlers may add or remove observers of this very name.
    std::vector<std::shared_ptr<Observer>> snapshot = it->second;
    ++postDepth_;
    for (const auto& o : snapshot)
        if (!o->removed)
            o->handler(payload);
    --postDepth_;
    // Handlers may have removed observers under other names too, so the sweep covers them all.
    if (postDepth_ == 0) {
        for (auto& [n, list] : byName_)
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& o) { return o->removed; }),
                       list.end());
    }
}

}  // namespace eng
