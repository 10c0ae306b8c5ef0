// Multicast event: listeners run in subscription order; a listener whose owner has been
// destroyed is skipped. Listeners added while it runs are heard from the next Invoke on.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // An owner-less listener lives as long as the event.
    void AddListener(Callback callback) { _List().push_back({nullptr, false, std::move(callback)}); }
    void AddListener(const Object& owner, Callback callback) {
        _List().push_back({owner.Life(), true, std::move(callback)});
    }
    void RemoveAllListeners() {
        if (_depth > 0)
            _clearPending = true;
        else if (_listeners)
            _listeners->clear();
    }
    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    // Walks the listeners present when it starts; no allocation. A deque keeps the running
    // listener in place when a callback subscribes another one.
    void Invoke(Args... args) {
        if (!_listeners) return;
        if (_depth == 0) Prune();
        ++_depth;
        Listeners& listeners = *_listeners;
        size_t n = listeners.size();
        for (size_t i = 0; i < n && !_clearPending; ++i) {
            const Listener& l = listeners[i];
            if (l.hasOwner && !(l.owner && l.owner->object)) continue;
            l.callback(args...);
        }
        if (--_depth == 0 && _clearPending) {
            _clearPending = false;
            listeners.clear();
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
        std::erase_if(*_listeners, [](const Listener& l) { return l.hasOwner && !(l.owner && l.owner->object); });
    }
    // Its blocks come from the thread's block pool: objects made by the hundred listen to their
    // own events from their first frame.
    using Listeners = std::deque<Listener, blockpool::Allocator<Listener>>;

    Listeners& _List() {
        if (!_listeners) _listeners.emplace();
        return *_listeners;
    }

    // Made at the first listener: an empty deque already takes two allocations, and most
    // events of most objects are never listened to.
    std::optional<Listeners> _listeners;
    int _depth = 0;
    bool _clearPending = false;
};

}  // namespace engine
