// The engine's tweens: makes them, advances them once per frame (after sequences), and kills
// them by target. A tween whose target is destroyed is killed silently at the next advance.
//
// Any engine::Object can be a target: `To(target, getter, setter, endValue, duration)` animates
// one float, vec2, vec3, vec4 or quat value of it. Other parts of the engine add their own targets
// the same way, e.g. a material colour:
//   tweens.To(material, [](Material& m) { return m.color(); },
//             [](Material& m, const glm::vec4& c) { m.SetColor(c); }, glm::vec4(1, 0, 0, 1), 0.2f);
// (an image's fill amount likewise, with a float).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Engine;
class Log;
class Transform;
struct Time;

// How Rotate and LocalRotate read their euler angles (degrees).
enum class RotateMode {
    Fast,           // to those angles by the shortest turn on each axis
    FastBeyond360,  // to those angles, full turns included (0 to 720 turns twice)
    LocalAxisAdd,   // adds those angles about the object's own axes
    WorldAxisAdd,   // adds those angles about the world axes
};

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween by the frame's scaled time (real time for SetUpdate(true) ones) times
    // its speed. Tweens made during this call start with the next one.
    void Advance(const Time& time);

    // A tween of one value of `target`. The getter is `T(Obj&)` or `T()`, the setter
    // `void(Obj&, T)` or `void(T)`; the start value is read when the tween starts.
    template <class T, class Obj, class Get, class Set>
    Tween& To(Obj& target, Get getter, Set setter, const T& endValue, float duration) {
        return _Add(std::make_unique<PropertyTween<T, Obj, Get, Set>>(*this, target, std::move(getter),
                                                                      std::move(setter), endValue, duration));
    }
    // A float from `from` to `to` handed to `setter(float)`; it lives as long as `owner`.
    template <class Set>
    Tween& Value(Object& owner, float from, float to, float duration, Set setter) {
        return To(
            owner, [from] { return from; }, std::move(setter), to, duration);
    }
    // An empty timeline to append tweens and callbacks to.
    TweenSequence& CreateSequence();

    // Transform tweens. Positions, rotations and scales are world values unless named Local.
    Tween& Move(Transform& t, const glm::vec3& end, float duration);
    Tween& MoveX(Transform& t, float end, float duration);
    Tween& MoveY(Transform& t, float end, float duration);
    Tween& MoveZ(Transform& t, float end, float duration);
    Tween& LocalMove(Transform& t, const glm::vec3& end, float duration);
    Tween& LocalMoveX(Transform& t, float end, float duration);
    Tween& LocalMoveY(Transform& t, float end, float duration);
    Tween& LocalMoveZ(Transform& t, float end, float duration);
    // Local scale: uniform, per axis, or one axis.
    Tween& Scale(Transform& t, float end, float duration);
    Tween& Scale(Transform& t, const glm::vec3& end, float duration);
    Tween& ScaleX(Transform& t, float end, float duration);
    Tween& ScaleY(Transform& t, float end, float duration);
    Tween& ScaleZ(Transform& t, float end, float duration);
    // Euler angles in degrees.
    Tween& Rotate(Transform& t, const glm::vec3& end, float duration, RotateMode mode = RotateMode::Fast);
    Tween& LocalRotate(Transform& t, const glm::vec3& end, float duration,
                       RotateMode mode = RotateMode::Fast);
    // To a rotation by the shortest way.
    Tween& RotateQuaternion(Transform& t, const glm::quat& end, float duration);
    Tween& LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);
    // Turns towards a world point (taken now) with `up` as the up hint.
    Tween& LookAt(Transform& t, const glm::vec3& point, float duration, const glm::vec3& up = {0, 1, 0});
    // Slides to `end` while hopping `numJumps` times, each `jumpPower` above the straight line.
    Tween& Jump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration);
    Tween& LocalJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration);
    // Shakes around the local value and comes back to it. `vibrato`: shakes per second;
    // `randomness`: degrees a shake may turn away from the opposite of the previous one;
    // `fadeOut`: the shakes shrink to nothing. Random draws come from the engine's generator.
    Tween& ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
    Tween& ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
    Tween& ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
    Tween& ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
    Tween& ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
    Tween& ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
    // Springs out by `punch` and back, swinging past the start by `elasticity` (0..1) of each swing.
    Tween& PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
    Tween& PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
    Tween& PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

    // Kills the tweens of `target` (and the sequences holding one); returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens running or waiting, not counting those inside sequences.
    int Count() const;
    bool IsTweening(const Object& target) const;

private:
    friend class Tween;
    friend class TweenSequence;

    Tween& _Add(std::unique_ptr<Tween> tween);
    // Hands a waiting tween over to a sequence; empty when this manager does not run it.
    std::unique_ptr<Tween> _Release(Tween& tween);
    Log& _Log() const;

    Engine* _engine;
    // Tweens this manager runs, in creation order; slots empty or killed are dropped after a walk.
    std::vector<std::unique_ptr<Tween>> _tweens;
};

}  // namespace engine
