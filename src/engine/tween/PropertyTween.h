// A tween of one value of an object, read and written through a getter and a setter:
// float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat. Made by TweenManager::To.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

namespace tween_detail {

// Accessors take the target (`T(Obj&)`, `void(Obj&, T)`) or nothing (`T()`, `void(T)`).
template <class Obj, class F, class... Args>
decltype(auto) Call(F& f, Obj& target, Args&&... args) {
    if constexpr (std::is_invocable_v<F&, Obj&, Args...>)
        return f(target, std::forward<Args>(args)...);
    else
        return f(std::forward<Args>(args)...);
}

template <class T>
T Lerp(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, glm::quat>)
        return glm::slerp(a, b, t);
    else
        return a + (b - a) * t;
}

template <class T>
T Offset(const T& start, const T& by) {
    if constexpr (std::is_same_v<T, glm::quat>)
        return start * by;
    else
        return start + by;
}

}  // namespace tween_detail

template <class T, class Obj, class Get, class Set>
class PropertyTween final : public Tween {
    static_assert(kTweenable<T>, "tweens animate float, glm::vec2/3/4 or glm::quat values");
    static_assert(std::is_base_of_v<Object, Obj>, "a tween's target is an engine::Object");

public:
    PropertyTween(TweenManager& manager, Obj& target, Get getter, Set setter, const T& end, float duration)
        : Tween(manager, &target, duration), _get(std::move(getter)), _set(std::move(setter)), _end(end) {}

private:
    Obj* _Object() const { return static_cast<Obj*>(_Target()); }

    void _Startup() override {
        Obj* target = _Object();
        if (!target) return;
        _start = static_cast<T>(tween_detail::Call(_get, *target));
        if (_relative) _end = tween_detail::Offset(_start, _end);
    }

    void _Render(float position, int loop) override {
        Obj* target = _Object();
        if (!target) return;
        float e = _EasedFraction(position, loop);
        T value = tween_detail::Lerp(_start, _end, e);
        // Incremental loops move on by the whole change once per loop (rotations restart).
        if constexpr (!std::is_same_v<T, glm::quat>) {
            if (int k = _IncrementOf(loop)) value += (_end - _start) * static_cast<float>(k);
        }
        tween_detail::Call(_set, *target, value);
    }

    Get _get;
    Set _set;
    T _start{};
    T _end;
};

}  // namespace engine
