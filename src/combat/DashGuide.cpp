#include "combat/DashGuide.h"

#include "combat/SlopeManager.h"
#include "engine/app/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflector.h"
#include "spinner/SpinnerPhysic.h"

namespace Zolva {

void DashGuide::Reflect(engine::Reflector& r) {
    r("visuals", visuals);
    r("targetPos", targetPos);
}

void DashGuide::UpdatePositions(const glm::vec3& up) {
    if (visuals.size() < 2 || visuals[0] == nullptr || visuals[1] == nullptr) {
        GetLog().Error("DashGuide : UpdatePositions needs at least two dots on '" + name() + "'");
        return;
    }
    // The dots are only ever seen (nothing reads their places): a run that draws no frames leaves
    // them where they are and casts none of their ground rays.
    if (!GetEngine().renderer->drawsFrames()) return;
    // The aim as the dots were left last time.
    glm::vec3 forward = SpinnerPhysic::SafeNormalize(visuals[1]->position() - visuals[0]->position());
    for (size_t id = 0; id < visuals.size(); ++id) UpdatePositionOfId(static_cast<int>(id), up, forward);
}

void DashGuide::UpdatePositionOfId(int id, const glm::vec3& v3Up, const glm::vec3& forward) {
    size_t i = static_cast<size_t>(id);
    if (id < 0 || i >= visuals.size() || i >= targetPos.size() || visuals[i] == nullptr ||
        targetPos[i] == nullptr) {
        GetLog().Error("DashGuide : no dot " + std::to_string(id) + " on '" + name() + "'");
        return;
    }
    engine::Engine& engine = GetEngine();
    engine::RaycastHit hit;
    glm::vec3 origin = targetPos[i]->position();
    if (!SlopeManager::CastGroundRay(engine, origin, v3Up, SlopeManager::GroundMask(engine), hit)) return;
    engine::Transform& dot = *visuals[i];
    dot.SetPosition(hit.point + SpinnerPhysic::SafeNormalize(v3Up) * 0.5f);
    dot.SetUp(v3Up);
    // The last assignment decides the final orientation.
    dot.SetForward(forward);
}

}  // namespace Zolva
