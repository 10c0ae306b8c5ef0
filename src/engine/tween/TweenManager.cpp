#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Time.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : _engine(&engine) {}

TweenManager::~TweenManager() = default;

Tween& TweenManager::_Add(std::unique_ptr<Tween> tween) {
    _tweens.push_back(std::move(tween));
    return *_tweens.back();
}

TweenSequence& TweenManager::CreateSequence() {
    return static_cast<TweenSequence&>(_Add(std::make_unique<TweenSequence>(*this)));
}

std::unique_ptr<Tween> TweenManager::_Release(Tween& tween) {
    // Sequences are built right after their tweens were made, so look from the newest.
    for (size_t i = _tweens.size(); i-- > 0;)
        if (_tweens[i].get() == &tween) return std::move(_tweens[i]);
    return nullptr;
}

Log& TweenManager::_Log() const {
    return _engine->log;
}

void TweenManager::Advance(const Time& time) {
    // Tweens added by callbacks land past `n` and wait for the next frame; slots are read by index
    // because the vector may grow meanwhile.
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = _tweens[i].get();
        if (!t || t->_killed) continue;
        if (!t->_TargetsAlive()) {
            t->_Kill(false);
            continue;
        }
        if (t->_paused) continue;
        float dt = t->_realtime ? time.unscaledDeltaTime : time.deltaTime;
        t->_Step(dt * t->_speed);
    }
    // Killed tweens (by callbacks too) are dropped only now, keeping the order of the rest.
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return !t || t->_killed; });
}

int TweenManager::Kill(const Object& target, bool complete) {
    int killed = 0;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = _tweens[i].get();
        if (!t || t->_killed || !t->_UsesTarget(target)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i)
        if (Tween* t = _tweens[i].get(); t && !t->_killed) t->Kill(complete);
}

int TweenManager::Count() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t && !t->_killed; }));
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return t && !t->_killed && t->_UsesTarget(target); });
}

}  // namespace engine
