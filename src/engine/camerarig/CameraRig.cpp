/*
 * Keeps the lists of enabled virtual cameras and brains, and chooses which camera is shown. Update
 * picks one camera and hands it to each brain in turn. Ties in priority are settled by a running
 * stamp, renewed on Add and whenever LiveCamera notices a changed priority.
 */
#include "engine/camerarig/CameraRig.h"

#include <algorithm>

#include "engine/camerarig/Camera.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void CameraRig::Update(const Time& time) {
    VirtualCamera* live = LiveCamera();
    for (const Ref<CameraBrain>& brain : _brains)
        if (CameraBrain* b = brain.Get()) b->_Advance(live, time);
}

// Example: A and B both have priority 10 with stamps 1 and 2, so B wins. If A is raised to 11 for
// a frame and then set back to 10, it is stamped 3 and then 4, and now beats B.
VirtualCamera* CameraRig::LiveCamera() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* c = ref.Get();
        if (!c) continue;
        // A new priority counts as an activation, so it wins ties with the cameras already there.
        if (c->priority != c->_stampedPriority) _Stamp(*c);
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->_activation > best->_activation))
            best = c;
    }
    return best;
}

void CameraRig::Add(VirtualCamera& camera) {
    // Removing first prevents duplicates when a component is added twice.
    Remove(camera);
    _cameras.emplace_back(camera);
    _Stamp(camera);
}

void CameraRig::Remove(VirtualCamera& camera) {
    std::erase_if(_cameras, [&camera](const Ref<VirtualCamera>& r) { return r == nullptr || r == &camera; });
}

void CameraRig::Add(CameraBrain& brain) {
    Remove(brain);
    _brains.emplace_back(brain);
}

void CameraRig::Remove(CameraBrain& brain) {
    std::erase_if(_brains, [&brain](const Ref<CameraBrain>& r) { return r == nullptr || r == &brain; });
}

void CameraRig::RegisterTypes(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<CameraBrain>();
    registry.Register<VirtualCamera>();
    registry.Register<TargetGroup>();
}

void CameraRig::_Stamp(VirtualCamera& camera) {
    // Incremented before use, so no two stamps are equal and a tie has one winner.
    camera._activation = ++_stamp;
    camera._stampedPriority = camera.priority;
}

}  // namespace engine
