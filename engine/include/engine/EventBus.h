#pragma once
// Named broadcast events: observers register a handler under an event name and a post delivers
// synchronously, on the main thread, to every observer registered when the post began that is
// still registered when its turn comes. Registering or unregistering during a post is safe; an
// observer registered during a post first hears the next post. The payload is retained for the
// duration of the post.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Ref;

class EventBus {
public:
    using Handler = std::function<void(Ref* payload)>;
    // Observes `name`; a second registration of the same observer and name replaces the first.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    bool hasObserver(const void* observer, const std::string& name) const;
    size_t observerCount(const std::string& name) const;

    void post(const std::string& name, Ref* payload = nullptr);

    // Called at the start of every post with the event name and payload; the app uses it for its event trace.
    void setPostHook(std::function<void(const std::string&, Ref*)> hook) { postHook_ = std::move(hook); }

private:
    struct Observer {
        const void* observer;
        Handler handler;
        bool removed = false;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> byName_;
    std::function<void(const std::string&, Ref*)> postHook_;
    int postDepth_ = 0;
};

}  // namespace eng
