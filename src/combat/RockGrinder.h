// The rock grinder beside the garage grid. Its wheels turn all the time, faster while the player
// holds a grindable object at its mouth (off the grid); let go there, and the grinder swallows it:
// the object jumps into the mouth, shakes, sinks and is gone in a puff of smoke. Grinding gives
// nothing back.
#pragma once

#include <glm/glm.hpp>

#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
class Tween;
}  // namespace engine

namespace Zolva {

class Grindeable;
class MergeGridCursor;
class MergeGridObject;

class RockGrinder : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(RockGrinder)

    static constexpr float kJumpSeconds = 0.35f;
    static constexpr float kSinkSeconds = 0.5f;

    engine::Ref<engine::Transform> grinder0;          // the wheels, turning opposite ways about local z
    engine::Ref<engine::Transform> grinder1;
    engine::Ref<engine::Transform> _visual;           // the body that bounces
    engine::Ref<engine::Transform> _detectionOrigin;  // the mouth: detection centre, jump target, heading
    engine::AssetRef<engine::Template> _templateSmokePuff;  // may be empty
    float _maxDistToTriggerGrinder = 2.5f;            // metres around the mouth
    float _grindSpeed_Normal = 50.0f;                 // degrees per second
    float _grindSpeed_High = 280.0f;
    float _grindSpeed_Grinding = 500.0f;
    float _grindSpeed = 50.0f;                        // current, tweened
    engine::Ref<MergeGridCursor> _cursor;
    bool _hasDetectedSpinner = false;
    glm::vec3 _baseScale{1.0f};
    glm::vec3 _previousPositionHoldedObject{0.0f};
    engine::Ref<MergeGridObject> _lastHoldedObject;
    engine::Ref<Grindeable> _lastObjectGrindeable;
    bool _isGrinding = false;
    engine::Ref<engine::Tween> _tweenerGrindSpeed;

    void Reflect(engine::Reflector& r) override;

    void OnClickObject();
    void OnReleaseHoldedObject();
    void RotateGrinder(engine::Transform& grinder, float direction);
    void DoScaleBounce(engine::Transform& objToScale, float firstOffset, float secondOffset, float duration,
                       float baseScale, float addFinalScale);

    bool hasDetected() const { return _hasDetectedSpinner; }
    bool isGrinding() const { return _isGrinding; }
    // Objects swallowed since the program started.
    int groundCount() const { return _groundCount; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void _Detect();
    void _Lose();
    void _TweenSpeed(float target, float seconds);
    void _Grind(MergeGridObject& object);
    void _Finish(MergeGridObject& object);

    int _groundCount = 0;
};

}  // namespace Zolva
