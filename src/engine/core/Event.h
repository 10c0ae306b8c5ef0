// Multicast event: listeners run in subscription order; a listener whose owner has been
// destroyed is skipped. Invoke walks a snapshot so listeners may subscribe while it runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // An owner-less listener lives as long as the event.
    void AddListener(Callback callback) { _listeners.push_back({nullptr, false, std::move(callback)}); }
    void AddListener(const Object& owner, Callback callback) {
        _listeners.push_back({owner.Life(), true, std::move(callback)});
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) {
        Prune();
        std::vector<Listener> snapshot = _listeners;
        for (const Listener& l : snapshot) {
            if (l.hasOwner && !(l.owner && l.owner->object)) continue;
            l.callback(args...);
        }
    }

private:
    struct Listener {
        std::shared_ptr<Liveness> owner;
        bool hasOwner;
        Callback callback;
    };

    // Listeners of dead owners are dropped so long-lived events do not grow.
    void Prune() {
        std::erase_if(_listeners, [](const Listener& l) { return l.hasOwner && !(l.owner && l.owner->object); });
    }

    std::vector<Listener> _listeners;
};

}  // namespace engine
