// Multicast event: listeners run in subscription order; a listener whose owner has been
// destroyed is skipped. Listeners added while it runs are heard from the next Invoke on.
#pragma once

#include <deque>
#include <functional>
#include <memory>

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
    void RemoveAllListeners() {
        if (_depth > 0)
            _clearPending = true;
        else
            _listeners.clear();
    }
    size_t ListenerCount() const { return _listeners.size(); }

    // Walks the listeners present when it starts; no allocation. A deque keeps the running
    // listener in place when a callback subscribes another one.
    void Invoke(Args... args) {
        if (_depth == 0) Prune();
        ++_depth;
        size_t n = _listeners.size();
        for (size_t i = 0; i < n && !_clearPending; ++i) {
            const Listener& l = _listeners[i];
            if (l.hasOwner && !(l.owner && l.owner->object)) continue;
            l.callback(args...);
        }
        if (--_depth == 0 && _clearPending) {
            _clearPending = false;
            _listeners.clear();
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

    std::deque<Listener> _listeners;
    int _depth = 0;
    bool _clearPending = false;
};

}  // namespace engine
