// The TweenManager's transform tweens: moves, scales and quaternion turns through To, and the
// tweens that need more than a straight line: euler turns, jumps, shakes and punches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};

// Each axis of `turn` brought into [-180, 180] degrees.
glm::vec3 ShortestTurn(const glm::vec3& turn) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign of the turn and leaves less than a full turn either way, so one
        // correction by 360 is enough. -340 becomes 20 and 190 becomes -170, while exactly 180 or
        // -180 stays as it is.
        float d = std::fmod(turn[i], 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        out[i] = d;
    }
    return out;
}

// Turns by euler angles, so that turns beyond 180 degrees and full turns can be played.
class EulerRotateTween final : public Tween {
public:
    EulerRotateTween(TweenManager& manager, Transform& t, const glm::vec3& end, float duration,
                     RotateMode mode, bool world)
        : Tween(manager, &t, duration), _end(end), _mode(mode), _world(world) {}

private:
    // The downcast holds because the constructor only accepts a Transform as the target. The
    // result is null once the target is gone, so both overrides check it.
    Transform* _Transform() const { return static_cast<Transform*>(_Target()); }

    // Fixes the change of one loop, so that _Render only has to scale it. The add modes and
    // relative tweens take `_end` itself as the change. Otherwise it is the way from the start
    // angles: from 170 to -170 degrees on an axis, Fast turns by 20, while the last branch turns
    // by the full -340.
    void _Startup() override {
        Transform* t = _Transform();
        if (!t) return;
        _startRotation = _world ? t->rotation() : t->localRotation();
        _startAngles = QuatToEuler(_startRotation);
        bool adds = _mode == RotateMode::LocalAxisAdd || _mode == RotateMode::WorldAxisAdd;
        if (adds || _relative)
            _change = _end;
        else if (_mode == RotateMode::Fast)
            _change = ShortestTurn(_end - _startAngles);
        else
            _change = _end - _startAngles;
    }

    void _Render(float position, int loop) override {
        Transform* t = _Transform();
        if (!t) return;
        // Adding the loop index lets Incremental loops keep turning: at an eased 0.5 in loop 2 the
        // turn is 2.5 times _change. For other loop types the index counts as 0.
        glm::vec3 turn = _change * (_EasedFraction(position, loop) + static_cast<float>(_IncrementOf(loop)));
        glm::quat q;
        // The side of the product decides the axes: to the right of the start rotation the turn is
        // about the object's own axes, to the left about those of the surrounding space. The
        // default case adds angles before converting them, so a change of 360 degrees sweeps
        // through the whole circle, which a blend of two quaternions would lose.
        switch (_mode) {
            case RotateMode::LocalAxisAdd:
                q = _startRotation * EulerToQuat(turn);
                break;
            case RotateMode::WorldAxisAdd:
                q = EulerToQuat(turn) * _startRotation;
                break;
            default:
                q = EulerToQuat(_startAngles + turn);
                break;
        }
        if (_world)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
    }

    glm::vec3 _end;
    RotateMode _mode;
    // Selects both the rotation read at the start and the setter used each frame; the two must
    // agree, or the start would belong to another space than the result.
    bool _world;
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec3 _startAngles{0.0f};
    glm::vec3 _change{0.0f};
};

// A straight slide to the end with `jumps` parabolic hops of `power` above it, on the eased time.
class JumpTween final : public Tween {
public:
    JumpTween(TweenManager& manager, Transform& t, const glm::vec3& end, float power, int jumps,
              float duration, bool world)
        : Tween(manager, &t, duration), _end(end), _power(power), _jumps(jumps), _world(world) {}

private:
    Transform* _Transform() const { return static_cast<Transform*>(_Target()); }

    void _Startup() override {
        Transform* t = _Transform();
        if (!t) return;
        _start = _world ? t->position() : t->localPosition();
        // Turns the offset into an end point in place. This relies on _Startup running once per
        // tween, as a second run would add the start again.
        if (_relative) _end += _start;
    }

    void _Render(float position, int loop) override {
        Transform* t = _Transform();
        if (!t) return;
        float e = _EasedFraction(position, loop);
        // Only the slide counts the loop index; the hops below use `e` alone and so repeat in the
        // same way in each loop.
        glm::vec3 p = _start + (_end - _start) * (e + static_cast<float>(_IncrementOf(loop)));
        // The whole part of `hop` counts finished jumps and `f` is the progress within the current
        // one. With 2 jumps, e = 0.25 gives f = 0.5, and 4 * 0.5 * 0.5 = 1 lifts the object by the
        // full _power. At e = 1 `hop` is a whole number, so f is 0 and the object lands on the end
        // point.
        float hop = e * static_cast<float>(_jumps);
        float f = hop - std::floor(hop);
        p.y += _power * 4.0f * f * (1.0f - f);
        if (_world)
            t->SetPosition(p);
        else
            t->SetLocalPosition(p);
    }

    glm::vec3 _start{0.0f};
    glm::vec3 _end;
    float _power;
    int _jumps;
    bool _world;
};

// Offsets from the start value, reached one after another: segment i ends at ends[i] (a fraction
// of the tween) at offsets[i]; the last offset is zero, so the value comes back to its start.
struct OffsetPath {
    std::vector<glm::vec3> offsets;
    // As long as `offsets`, rising, and with a last value of exactly 1, so that a fraction in [0,
    // 1] always falls into a segment.
    std::vector<float> ends;
};

// A new channel needs its own case in OffsetPathTween::_Render and a start value in _Startup,
// where anything but Position reads the scale.
enum class Channel { Position, Rotation, Scale };

// Shakes and punches: local position, rotation (offsets in degrees) or scale along an offset path;
// each segment follows the tween's ease.
class OffsetPathTween final : public Tween {
public:
    OffsetPathTween(TweenManager& manager, Transform& t, OffsetPath path, float duration, Channel channel)
        : Tween(manager, &t, duration), _path(std::move(path)), _channel(channel) {}

private:
    Transform* _Transform() const { return static_cast<Transform*>(_Target()); }

    void _Startup() override {
        Transform* t = _Transform();
        if (!t) return;
        // For Rotation this holds the scale, which _Render then leaves unread. The path consists
        // of offsets already, so neither _relative nor the loop index is used, and each loop
        // swings around the same start.
        _startVector = _channel == Channel::Position ? t->localPosition() : t->localScale();
        _startRotation = t->localRotation();
    }

    // Finds the segment with ends[i - 1] < f <= ends[i] and eases between the offsets at its two
    // borders. With ends of 0.1, 0.3, 0.6 and 1, f = 0.45 falls into segment 2, is 0.15 / 0.3 =
    // 0.5 of the way through it, and yields a value between offsets[1] and offsets[2]. The path
    // must not be empty, which _Render checks.
    glm::vec3 _OffsetAt(float f) {
        const std::vector<float>& ends = _path.ends;
        // The walk goes both ways, because f falls again when a loop restarts, plays backwards or
        // is moved back by a sequence.
        size_t& i = _segment;  // kept between frames: the walk is short
        while (i + 1 < ends.size() && f > ends[i]) ++i;
        while (i > 0 && f <= ends[i - 1]) --i;
        float from = i > 0 ? ends[i - 1] : 0.0f;
        float span = ends[i] - from;
        // A segment without length counts as finished, which avoids a division by zero.
        float e = EvaluateEase(_ease, span > 0.0f ? (f - from) / span : 1.0f);
        glm::vec3 a = i > 0 ? _path.offsets[i - 1] : glm::vec3(0.0f);
        return a + (_path.offsets[i] - a) * e;
    }

    void _Render(float position, int loop) override {
        Transform* t = _Transform();
        if (!t || _path.ends.empty()) return;
        // Takes the plain fraction, since _OffsetAt applies the ease to each segment; an eased
        // fraction here would bend the time twice.
        glm::vec3 offset = _OffsetAt(_Fraction(position, loop));
        switch (_channel) {
            case Channel::Position:
                t->SetLocalPosition(_startVector + offset);
                break;
            case Channel::Rotation:
                t->SetLocalRotation(_startRotation * EulerToQuat(offset));
                break;
            case Channel::Scale:
                t->SetLocalScale(_startVector + offset);
                break;
        }
    }

    OffsetPath _path;
    Channel _channel;
    size_t _segment = 0;
    glm::vec3 _startVector{0.0f};
    glm::quat _startRotation{1, 0, 0, 0};
};

// Cumulative segment ends for `count` segments; growing ones get longer one after another.
std::vector<float> SegmentEnds(int count, bool growing) {
    // A segment weighs 1, or its 1-based index when growing, out of the sum of all weights. Four
    // growing segments weigh 1, 2, 3 and 4 out of 10 and end at 0.1, 0.3, 0.6 and 1. `count` must
    // be at least 1 for back() below; SegmentCount returns no less than 2.
    std::vector<float> ends(static_cast<size_t>(count));
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) sum += growing ? static_cast<float>(i + 1) : 1.0f;
    float at = 0.0f;
    for (int i = 0; i < count; ++i) {
        at += (growing ? static_cast<float>(i + 1) : 1.0f) / sum;
        ends[static_cast<size_t>(i)] = at;
    }
    // The running sum can miss 1 by rounding. The exact value makes the final zero offset coincide
    // with the end of the tween.
    ends.back() = 1.0f;
    return ends;
}

// `vibrato` is in segments per second, and the product is cut to a whole number: 10 over 0.55 s
// gives 5. Two is the minimum, one out and one back, because a single segment would hold only the
// closing zero offset and nothing would move.
int SegmentCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.0f)));
}

// Each shake heads roughly opposite the previous one, `randomness` degrees either way, and is
// turned about the up axis by as much again, so that it leaves the plane of the first.
OffsetPath ShakePath(Random& random, float duration, const glm::vec3& strength, int vibrato, float randomness,
                     bool fadeOut) {
    int count = SegmentCount(vibrato, duration);
    OffsetPath path{{}, SegmentEnds(count, fadeOut)};
    path.offsets.reserve(static_cast<size_t>(count));
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // From 30 degrees with a randomness of 90, the next angle lies between -240 and -60. It
        // needs no wrapping, as only its sine and cosine are used.
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        float a = glm::radians(angle);
        glm::vec3 dir = glm::angleAxis(glm::radians(random.Range(-randomness, randomness)), kUp) *
                        glm::vec3(std::cos(a), std::sin(a), 0.0f);
        // With 4 segments the fades are 1, 0.75 and 0.5; the fourth segment is the return to zero
        // after the loop. `strength` scales each axis separately, so a zero component keeps that
        // axis still.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        path.offsets.push_back(dir * strength * fade);
    }
    path.offsets.emplace_back(0.0f);
    return path;
}

// A shake of one channel of the transform along a fresh random path.
std::unique_ptr<Tween> MakeShake(TweenManager& m, Random& random, Transform& t, Channel channel,
                                 float duration, const glm::vec3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    // The path is drawn when the shake is created, not when it starts, so all loops of one tween
    // replay the same shake.
    OffsetPath path = ShakePath(random, duration, strength, vibrato, randomness, fadeOut);
    return std::make_unique<OffsetPathTween>(m, t, std::move(path), duration, channel);
}

// Out by `punch`, then back and forth past the start, each swing smaller.
OffsetPath PunchPath(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    int count = SegmentCount(vibrato, duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    OffsetPath path{{}, SegmentEnds(count, true)};
    path.offsets.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count - 1; ++i) {
        // With 4 segments and an elasticity of 0.5 the offsets are punch, -0.375 * punch, 0.5 *
        // punch and zero. Odd segments swing past the start; with an elasticity of 0 they only
        // return to it.
        float fade = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        if (i == 0)
            path.offsets.push_back(punch);
        else if (i % 2 == 1)
            path.offsets.push_back(-punch * elasticity * fade);
        else
            path.offsets.push_back(punch * fade);
    }
    path.offsets.emplace_back(0.0f);
    return path;
}

// One axis of a vector the transform reads with `get` and writes with `set`; the other axes are
// read back every frame, so other code may change them meanwhile.
template <class Get, class Set>
Tween& OneAxis(TweenManager& m, Transform& t, Get get, Set set, int axis, float end, float duration) {
    // The lambdas capture by value because the tween keeps them and calls them long after this
    // function has returned.
    return m.To(
        t, [get, axis](Transform& x) { return (x.*get)()[axis]; },
        [get, set, axis](Transform& x, float v) {
            glm::vec3 value = (x.*get)();
            value[axis] = v;
            (x.*set)(value);
        },
        end, duration);
}

Tween& AxisMove(TweenManager& m, Transform& t, int axis, float end, float duration, bool world) {
    if (world) return OneAxis(m, t, &Transform::position, &Transform::SetPosition, axis, end, duration);
    return OneAxis(m, t, &Transform::localPosition, &Transform::SetLocalPosition, axis, end, duration);
}

Tween& AxisScale(TweenManager& m, Transform& t, int axis, float end, float duration) {
    return OneAxis(m, t, &Transform::localScale, &Transform::SetLocalScale, axis, end, duration);
}

}  // namespace

// Writes all three axes each frame, so a MoveX running on the same transform would compete with it
// for x.
Tween& TweenManager::Move(Transform& t, const glm::vec3& end, float duration) {
    return To(
        t, [](Transform& x) { return x.position(); },
        [](Transform& x, const glm::vec3& p) { x.SetPosition(p); }, end, duration);
}
Tween& TweenManager::MoveX(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 0, end, duration, true);
}
Tween& TweenManager::MoveY(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 1, end, duration, true);
}
Tween& TweenManager::MoveZ(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 2, end, duration, true);
}

Tween& TweenManager::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return To(
        t, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, const glm::vec3& p) { x.SetLocalPosition(p); }, end, duration);
}
Tween& TweenManager::LocalMoveX(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 0, end, duration, false);
}
Tween& TweenManager::LocalMoveY(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 1, end, duration, false);
}
Tween& TweenManager::LocalMoveZ(Transform& t, float end, float duration) {
    return AxisMove(*this, t, 2, end, duration, false);
}

Tween& TweenManager::Scale(Transform& t, float end, float duration) {
    // The number is the final scale on each axis, not a factor on the current scale, unless the
    // tween is made relative.
    return Scale(t, glm::vec3(end), duration);
}
Tween& TweenManager::Scale(Transform& t, const glm::vec3& end, float duration) {
    return To(
        t, [](Transform& x) { return x.localScale(); },
        [](Transform& x, const glm::vec3& s) { x.SetLocalScale(s); }, end, duration);
}
Tween& TweenManager::ScaleX(Transform& t, float end, float duration) {
    return AxisScale(*this, t, 0, end, duration);
}
Tween& TweenManager::ScaleY(Transform& t, float end, float duration) {
    return AxisScale(*this, t, 1, end, duration);
}
Tween& TweenManager::ScaleZ(Transform& t, float end, float duration) {
    return AxisScale(*this, t, 2, end, duration);
}

Tween& TweenManager::Rotate(Transform& t, const glm::vec3& end, float duration, RotateMode mode) {
    return _Add(std::make_unique<EulerRotateTween>(*this, t, end, duration, mode, true));
}
Tween& TweenManager::LocalRotate(Transform& t, const glm::vec3& end, float duration, RotateMode mode) {
    return _Add(std::make_unique<EulerRotateTween>(*this, t, end, duration, mode, false));
}

// Quaternions are blended with slerp, which takes the short way round, so a turn beyond 180
// degrees needs Rotate. A relative end is multiplied to the right of the start rotation, about the
// object's own axes.
Tween& TweenManager::RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return To(
        t, [](Transform& x) { return x.rotation(); },
        [](Transform& x, const glm::quat& q) { x.SetRotation(q); }, end, duration);
}
Tween& TweenManager::LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return To(
        t, [](Transform& x) { return x.localRotation(); },
        [](Transform& x, const glm::quat& q) { x.SetLocalRotation(q); }, end, duration);
}

// The goal is computed from the position at the time of the call. If the object moves during the
// delay or the turn, the tween still heads for this rotation.
Tween& TweenManager::LookAt(Transform& t, const glm::vec3& point, float duration, const glm::vec3& up) {
    return RotateQuaternion(t, LookRotation(point - t.position(), up), duration);
}

Tween& TweenManager::Jump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
    // Fewer than one jump counts as one; 0 would keep `hop` at 0 and flatten the jump into a plain
    // slide.
    return _Add(std::make_unique<JumpTween>(*this, t, end, jumpPower, std::max(numJumps, 1), duration, true));
}
Tween& TweenManager::LocalJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                               float duration) {
    return _Add(
        std::make_unique<JumpTween>(*this, t, end, jumpPower, std::max(numJumps, 1), duration, false));
}

Tween& TweenManager::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                   float randomness, bool fadeOut) {
    // The path comes from the engine's shared generator, so each shake also advances that random
    // sequence for its other users.
    return _Add(MakeShake(*this, _engine->random, t, Channel::Position, duration, strength, vibrato,
                          randomness, fadeOut));
}
Tween& TweenManager::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween& TweenManager::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return _Add(MakeShake(*this, _engine->random, t, Channel::Rotation, duration, strength, vibrato,
                          randomness, fadeOut));
}
Tween& TweenManager::ShakeRotation(Transform& t, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween& TweenManager::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                float randomness, bool fadeOut) {
    // The strength is added to the scale, not multiplied: 0.5 around a scale of 1 gives offsets
    // reaching between 0.5 and 1.5.
    return _Add(MakeShake(*this, _engine->random, t, Channel::Scale, duration, strength, vibrato, randomness,
                          fadeOut));
}
Tween& TweenManager::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween& TweenManager::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                   float elasticity) {
    // No random numbers are involved, so equal arguments give equal paths. `duration` shapes the
    // path as well as the clock, since it sets the number of segments.
    OffsetPath path = PunchPath(punch, duration, vibrato, elasticity);
    return _Add(std::make_unique<OffsetPathTween>(*this, t, std::move(path), duration, Channel::Position));
}
Tween& TweenManager::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                   float elasticity) {
    OffsetPath path = PunchPath(punch, duration, vibrato, elasticity);
    return _Add(std::make_unique<OffsetPathTween>(*this, t, std::move(path), duration, Channel::Rotation));
}
Tween& TweenManager::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                float elasticity) {
    OffsetPath path = PunchPath(punch, duration, vibrato, elasticity);
    return _Add(std::make_unique<OffsetPathTween>(*this, t, std::move(path), duration, Channel::Scale));
}

}  // namespace engine
