// The camera rig: knows every enabled virtual camera and camera brain, picks the live virtual
// camera with the highest priority, and lets each brain show it. Owned by the Engine and run once
// per frame after LateUpdate.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CameraBrain;
class ComponentRegistry;
class VirtualCamera;
struct Time;

class CameraRig {
public:
    // Selection and blending for this frame; no component hook runs from here.
    void Update(const Time& time);

    // The enabled virtual camera with the highest priority; among equals the one most recently
    // enabled or given its priority. Null when there is none.
    VirtualCamera* LiveCamera();

    // Called by the components as they are enabled and disabled.
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    // Registers the camera components with the content factory.
    static void RegisterTypes(ComponentRegistry& registry);

private:
    void _Stamp(VirtualCamera& camera);

    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
    long _stamp = 0;
};

}  // namespace engine
