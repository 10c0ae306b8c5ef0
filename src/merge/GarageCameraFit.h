// Frames the garage for any window shape: the merge camera is placed, at a fixed pitch, just far
// enough from the grid that every cell (and what stands on it) shows inside the largest part of
// the screen that the home menu's title and buttons leave free: the band between them on a
// portrait phone, the side beside them in a landscape window.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class RectTransform;
}

namespace Zolva {

class MergeGrid;

class GarageCameraFit : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GarageCameraFit)

    // A part of the screen in normalised device coordinates (-1..1 on both axes, y up).
    struct Region {
        glm::vec2 min{-1.0f};
        glm::vec2 max{1.0f};
    };
    // Where the camera goes and how far it stands from the grid (shorter is a larger grid).
    struct Framing {
        glm::vec3 position{0.0f};
        float distance = 0.0f;
    };

    engine::Ref<MergeGrid> mergeGrid;
    float pitch = 58.0f;        // degrees below the horizon
    float margin = 0.03f;       // fraction of the screen kept clear around the grid
    float objectHeight = 1.6f;  // metres above the cells that must show too
    // Scene paths of the UI elements the grid must never sit behind.
    std::vector<std::string> keepClear;

    void Reflect(engine::Reflector& r) override;

    // The camera position that frames the grid inside `region` for this aspect (width / height)
    // and vertical field of view in degrees.
    Framing FrameIn(const Region& region, float aspect, float fieldOfView) const;
    // The parts of the screen the grid may fill, given the screen rectangles (in NDC) it must
    // stay clear of: the band between the top and bottom elements, and the strips beside them.
    static std::vector<Region> FreeRegions(const std::vector<Region>& obstacles, float margin);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // What a framing is worked out from; the same inputs give the same framing.
    struct Inputs {
        std::vector<Region> obstacles;
        glm::vec3 gridOrigin{0.0f};
        glm::vec2 cellStep{0.0f};
        glm::ivec2 gridSize{0};
        float aspect = 0.0f, fieldOfView = 0.0f, pitch = 0.0f, margin = 0.0f, objectHeight = 0.0f;
        bool operator==(const Inputs& other) const;
    };
    Framing _Frame(const Inputs& inputs) const;

    std::vector<engine::Ref<engine::RectTransform>> _obstacles;
    Inputs _inputs, _framedInputs;  // this frame's, and those of _framing
    Framing _framing;
    bool _hasFraming = false;
};

}  // namespace Zolva
