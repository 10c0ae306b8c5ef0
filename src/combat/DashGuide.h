// The dots of a spinner's aim guide, projected onto the arena surface along the aim.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class DashGuide : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(DashGuide)

    std::vector<engine::Ref<engine::Transform>> visuals;    // the drawn dots
    std::vector<engine::Ref<engine::Transform>> targetPos;  // targetPos[i] anchors visuals[i]

    void Reflect(engine::Reflector& r) override;

    // Needs at least two dots; called by the spinner with its body's up. Moves nothing in a run
    // that draws no frames.
    void UpdatePositions(const glm::vec3& up);
    void UpdatePositionOfId(int id, const glm::vec3& v3Up, const glm::vec3& forward);
};

}  // namespace Zolva
