// Rigidbody: marks an object whose colliders (on it and its children) take part in contact
// reports. It carries no dynamics: game code moves its objects itself.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)

public:
    // Kept for content; contacts are reported the same either way.
    bool isKinematic = false;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
