// A spectator in the stands behind the ring: it bobs up and down, nearly in phase with its
// neighbours, so that the crowd waves across the stands. Only a run that draws frames moves it
// (the phase waits meanwhile).
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class PublicWaving : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(PublicWaving)

    float maxHeightToAdd = 2.0f;    // half the bobbing amplitude, world units
    float speedMultiplier = 2.0f;   // phase speed, radians per second
    float randomOffsetMax = 0.2f;   // largest random phase offset, radians
    float _totalTime = 0.0f;        // current phase, radians
    glm::vec3 _basePosition{0.0f};  // lowest position, world

    // The phase wraps back by this much, so it keeps its precision in a long session.
    static constexpr float kPhaseWrap = 5000.0f;

    void Reflect(engine::Reflector& r) override;
    bool UpdateOnlyShows() const override { return true; }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Zolva
