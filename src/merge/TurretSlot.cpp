/*
 * Holds one turret at a time and shows by colour whether the slot is taken. SetTurret with a
 * template builds the turret under the slot, links the two and starts the spawn bounce; with null
 * it frees the slot. The slot changes state only once a BaseTurret has been found.
 */
#include "merge/TurretSlot.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "merge/BaseTurret.h"
#include "merge/ScaleBounce.h"

namespace Zolva {

namespace {
constexpr glm::vec4 kOccupied{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFree{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void TurretSlot::Reflect(engine::Reflector& r) {
    r("_vfxSpawn", _vfxSpawn);
}

void TurretSlot::Awake() {
    ZolvaBehaviour::Awake();
    _meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void TurretSlot::SetTurret(const engine::Template* turretTemplate) {
    if (!turretTemplate) {
        // Only the slot's own state is reset; the turret object is not destroyed here.
        _isOccupied = false;
        _turret = nullptr;
        _TweenColor(kFree);
        return;
    }
    // A taken slot ignores a new template, so it must be freed with null first.
    if (_isOccupied) return;
    engine::GameObject* made = GetEngine().scene.Instantiate(*turretTemplate, &transform());
    BaseTurret* turret = made ? made->GetComponent<BaseTurret>() : nullptr;
    if (!turret) {
        GetLog().Error("TurretSlot : SetTurret : the template " + turretTemplate->name() + " has no BaseTurret (" +
                       name() + "); the slot stays free");
        if (made) Destroy(*made);
        return;
    }
    _isOccupied = true;
    _turret = turret;
    engine::Transform& t = turret->transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    turret->SetSlot(this);
    _TweenColor(kOccupied);
    // The spawn bounce: from nothing to 1.2, 0.8 and 1 times its own scale.
    const glm::vec3 base = t.localScale();
    turret->SetBaseScale(base);
    t.SetLocalScale(glm::vec3(0.0f));
    PlayScaleBounce(GetEngine().tweens, t, {0.2f * base.x, -0.2f * base.x, kBounceSeconds, base.x});
}

void TurretSlot::_TweenColor(const glm::vec4& color) {
    // A slot without a renderer works the same, just without the colour change.
    if (_meshRenderer == nullptr) return;
    engine::Material& material = _meshRenderer->material();
    GetEngine().tweens.To(
        material, [](engine::Material& m) { return m.color(); },
        [](engine::Material& m, const glm::vec4& c) { m.SetColor(c); }, color, kColorSeconds);
}

}  // namespace Zolva
