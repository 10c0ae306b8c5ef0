// The brain sits on the object of the real Camera: each frame (after LateUpdate) it shows the live
// virtual camera with the highest priority, blending from the one shown before with an ease in-out,
// and writes the result to its own transform and to the Camera's field of view.
#pragma once

#include <string>
#include <vector>

#include "engine/camerarig/CameraPose.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;
struct Time;

// A blend time for one pair of virtual cameras, by object name; an empty name matches any camera.
struct CameraBlendOverride {
    std::string from;
    std::string to;
    float seconds = 0.0f;  // 0 cuts

    void Reflect(Reflector& r);
};

class CameraBrain : public Component {
    ENGINE_COMPONENT(CameraBrain)
public:
    float defaultBlend = 2.0f;  // seconds of a blend; 0 cuts
    // Blends, follow damping and noise run in scaled time (they slow and pause with the game)
    // unless this is set; then they run in real time.
    bool ignoreTimeScale = false;
    // Checked before defaultBlend: an exact pair first, then a pair with one side empty.
    std::vector<CameraBlendOverride> customBlends;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // The virtual camera shown (the one being blended to); null before the first.
    VirtualCamera* activeVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }
    // The pose written last frame.
    const CameraPose& output() const { return _output; }
    // Seconds of the blend from `from` to `to`, by their object names.
    float BlendTime(const std::string& from, const std::string& to) const;

private:
    friend class CameraRig;

    // One frame: `live` is the rig's pick (may be null: then the camera stays as it is).
    void _Advance(VirtualCamera* live, const Time& time);
    void _SwitchTo(VirtualCamera& live);
    void _Apply(const CameraPose& pose);

    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // empty when blending from a frozen pose
    CameraPose _fromPose;      // the outgoing view, refreshed while `_from` is live
    CameraPose _output;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    bool _hasOutput = false;  // false until the first pose was written: the first view cuts in
};

}  // namespace engine
