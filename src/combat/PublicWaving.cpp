#include "combat/PublicWaving.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/scene/Reflector.h"

namespace Zolva {

void PublicWaving::Reflect(engine::Reflector& r) {
    r("maxHeightToAdd", maxHeightToAdd);
    r("speedMultiplier", speedMultiplier);
    r("randomOffsetMax", randomOffsetMax);
}

void PublicWaving::Awake() {
    ZolvaBehaviour::Awake();
    glm::vec3 position = transform().position();
    // The phase follows the place in the stands: neighbours are almost in phase.
    _totalTime += position.x / 3.0f + position.z / 3.0f + GetRandom().Range(0.0f, randomOffsetMax);
    _basePosition = position;
}

void PublicWaving::Update() {
    _totalTime += GetTime().deltaTime * speedMultiplier;
    if (_totalTime > kPhaseWrap) _totalTime -= kPhaseWrap;
    // Between the base and twice maxHeightToAdd above it.
    transform().SetPosition(_basePosition +
                            glm::vec3(0.0f, 1.0f, 0.0f) * maxHeightToAdd * (std::cos(_totalTime) + 1.0f));
}

}  // namespace Zolva
