/*
 * Moves the real camera to the rig's chosen virtual camera, at once or through a timed blend.
 * _Advance runs per frame: a changed pick goes through _SwitchTo, the pose is mixed if a blend is
 * running, and _Apply writes it out. _Apply also keeps that pose in _output, which is where the
 * next blend starts.
 */
#include "engine/camerarig/CameraBrain.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/scene/Reflector.h"
#include "engine/tween/Ease.h"

namespace engine {

void CameraBlendOverride::Reflect(Reflector& r) {
    r("from", from);
    r("to", to);
    r("seconds", seconds);
}

void CameraBrain::Reflect(Reflector& r) {
    r("defaultBlend", defaultBlend);
    r("ignoreTimeScale", ignoreTimeScale);
    r("customBlends", customBlends);
}

void CameraBrain::OnEnable() {
    if (!GetComponent<Camera>())
        GetLog().Error("CameraBrain.OnEnable: '" + name() + "' has no Camera; only its transform is driven.");
    GetEngine().cameraRig.Add(*this);
}

void CameraBrain::OnDisable() {
    GetEngine().cameraRig.Remove(*this);
}

float CameraBrain::BlendTime(const std::string& from, const std::string& to) const {
    const CameraBlendOverride* wildcard = nullptr;
    for (const CameraBlendOverride& b : customBlends) {
        bool fromFits = b.from.empty() || b.from == from;
        bool toFits = b.to.empty() || b.to == to;
        if (!fromFits || !toFits) continue;
        // An exact pair returns at once, even when listed after a wildcard. With "any to B" at 1 s
        // followed by "A to B" at 3 s, A to B takes 3 s and C to B takes 1 s.
        if (b.from == from && b.to == to) return std::max(0.0f, b.seconds);
        if (!wildcard) wildcard = &b;
    }
    return std::max(0.0f, wildcard ? wildcard->seconds : defaultBlend);
}

void CameraBrain::_Advance(VirtualCamera* live, const Time& time) {
    if (!live) return;
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (live != _live.Get()) _SwitchTo(*live);
    live->_UpdateState(dt, time.frameCount);
    CameraPose pose = live->State();
    if (IsBlending()) {
        // While still enabled, the outgoing camera keeps following its target. Once disabled or
        // gone, _fromPose holds its last view and the blend carries on from there.
        if (VirtualCamera* from = _from.Get(); from && from->isActiveAndEnabled()) {
            from->_UpdateState(dt, time.frameCount);
            _fromPose = from->State();
        }
        // Within a tenth of a millisecond counts as done: frames that add up to the blend time end
        // it despite rounding.
        _blendElapsed += dt;
        // Setting elapsed equal to the duration makes IsBlending() false and feeds the ease
        // exactly 1.
        if (_blendElapsed >= _blendDuration - 1e-4f) _blendElapsed = _blendDuration;
        float t = EvaluateEase(Ease::InOutSine, _blendElapsed / _blendDuration);
        pose = LerpPose(_fromPose, pose, t);
    }
    _Apply(pose);
}

void CameraBrain::_SwitchTo(VirtualCamera& live) {
    VirtualCamera* previous = _live.Get();
    // A switch in the middle of a blend starts from what is on screen, frozen.
    _from = IsBlending() ? nullptr : previous;
    // Used as it is only when _from is empty or disabled; otherwise _Advance replaces it in the
    // same frame.
    _fromPose = _output;
    // Must follow the IsBlending() test above, which reads both of these counters.
    _blendElapsed = 0.0f;
    _blendDuration = _hasOutput ? BlendTime(previous ? previous->name() : std::string(), live.name()) : 0.0f;
    _live = &live;
}

void CameraBrain::_Apply(const CameraPose& pose) {
    _output = pose;
    _hasOutput = true;
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
