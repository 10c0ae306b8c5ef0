#include "engine/physics/Rigidbody.h"

#include "engine/app/Engine.h"
#include "engine/scene/Reflector.h"

namespace engine {

void Rigidbody::Reflect(Reflector& r) { r("isKinematic", isKinematic); }

// Colliders find their body again at the next step.
void Rigidbody::OnEnable() { GetEngine().physics.MarkBodiesChanged(); }
void Rigidbody::OnDisable() { GetEngine().physics.MarkBodiesChanged(); }

}  // namespace engine
