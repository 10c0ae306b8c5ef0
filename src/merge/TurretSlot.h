// A place for one turret: spawns a turret from a template with a bounce and turns its own mesh
// green while occupied, white while free.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace engine {
class MeshRenderer;
class Template;
}  // namespace engine

namespace Zolva {

class BaseTurret;

class TurretSlot : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(TurretSlot)

    static constexpr float kColorSeconds = 0.2f;
    static constexpr float kBounceSeconds = 0.45f;  // the three phases of the spawn bounce

    bool _isOccupied = false;
    engine::Ref<BaseTurret> _turret;                 // may be empty
    engine::Ref<engine::MeshRenderer> _meshRenderer;  // the first among its descendants
    engine::Ref<engine::Transform> _vfxSpawn;         // an effect no behaviour plays; may be empty

    void Reflect(engine::Reflector& r) override;

    // A template on a free slot spawns it; nothing empties the slot; a template on an occupied
    // slot changes nothing.
    void SetTurret(const engine::Template* turretTemplate);
    bool IsOccupied() const { return _isOccupied; }
    BaseTurret* Turret() const { return _turret.Get(); }

protected:
    void Awake() override;

private:
    void _TweenColor(const glm::vec4& color);
};

}  // namespace Zolva
