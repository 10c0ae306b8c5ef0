// Frames the garage for any window shape: each frame the merge camera is placed, at a fixed
// pitch, just far enough from the grid that every cell (and what stands on it) shows inside the
// band the home menu leaves free: below the title, above the PLAY and GARAGE buttons.
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class MergeGrid;

class GarageCameraFit : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GarageCameraFit)

    engine::Ref<MergeGrid> mergeGrid;
    float pitch = 58.0f;            // degrees below the horizon
    float bottomFree = 0.25f;       // fraction of the screen height taken by the buttons
    float topFree = 0.86f;          // fraction of the height where the title starts
    float sideMargin = 0.04f;       // fraction of the width kept clear at each side
    float objectHeight = 1.6f;      // metres above the cells that must show too

    void Reflect(engine::Reflector& r) override;

    // The camera position that frames the grid for this aspect (width / height) and vertical
    // field of view in degrees.
    glm::vec3 FramePosition(float aspect, float fieldOfView) const;

protected:
    void LateUpdate() override;
};

}  // namespace Zolva
