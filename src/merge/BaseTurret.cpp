/*
 * Merges two equal turrets through a chain of tween callbacks. Merge shrinks the dragged turret,
 * then removes it, empties its slot and calls LevelUp on the receiver, which shrinks in turn and
 * has its slot build the next level from _templateUpgrade. The slots change only when a shrink
 * completes, so the whole exchange takes about 0.2 s. Each callback tests its Refs, because either
 * turret may be gone by then.
 */
#include "merge/BaseTurret.h"

#include "engine/render/Texture.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "merge/TurretSlot.h"

namespace Zolva {

void BaseTurret::Reflect(engine::Reflector& r) {
    r("TurretUpgradeLevel", TurretUpgradeLevel);
    r("TurretType", TurretType);
    r("_templateUpgrade", _templateUpgrade);
    r("_fireRate", _fireRate);
    r("_fireRateRandomness", _fireRateRandomness);
    r("_bulletDamage", _bulletDamage);
    r("_rotationSpeed", _rotationSpeed);
    r("_templateBullet", _templateBullet);
    r("_listBulletSpawnPoints", _listBulletSpawnPoints);
    r("_timeBetweenTargetSearch", _timeBetweenTargetSearch);
    r("_icon", _icon);
}

void BaseTurret::OnDestroy() {
    ZolvaBehaviour::OnDestroy();
    GetEngine().tweens.Kill(transform());
}

bool BaseTurret::CanMerge(const BaseTurret& turretToUse, const BaseTurret& turretThatReceive) {
    // Two Rocket turrets of level 2 can merge; a Rocket and a Laser of level 2 cannot.
    return turretToUse.TurretType == turretThatReceive.TurretType &&
           turretToUse.TurretUpgradeLevel == turretThatReceive.TurretUpgradeLevel;
}

void BaseTurret::SetSlot(TurretSlot* slot) {
    _connectedSlot = slot;
}

TurretSlot* BaseTurret::slot() const {
    return _connectedSlot.Get();
}

void BaseTurret::SetDragMode(bool value) {
    _isDragged = value;
    transform().SetLocalPosition(glm::vec3(0.0f));
}

// Shrinks away spinning two full turns; its slot empties and the receiver levels up.
void BaseTurret::Merge(BaseTurret& receiver) {
    // An empty upgrade template marks the highest level, so such a pair is left alone.
    if (!_templateUpgrade || !CanMerge(*this, receiver)) return;
    auto& tweens = GetEngine().tweens;
    // At 0.09 s the spin ends just before the 0.1 s shrink, whose completion removes the turret.
    tweens.Rotate(transform(), {0.0f, kSpinDegrees, 0.0f}, kSpinSeconds, engine::RotateMode::WorldAxisAdd);
    tweens.Scale(transform(), 0.0f, kShrinkSeconds)
        .OnComplete([self = engine::Ref<BaseTurret>(this), target = engine::Ref<BaseTurret>(&receiver)] {
            if (self == nullptr) return;
            self->Destroy(self->gameObject());
            if (TurretSlot* slot = self->slot()) slot->SetTurret(nullptr);
            if (target != nullptr) target->LevelUp();
        });
}

// Shrinks away and its slot spawns the next level in its place.
void BaseTurret::LevelUp() {
    if (!_templateUpgrade) return;
    GetEngine().tweens.Scale(transform(), 0.0f, kShrinkSeconds).OnComplete([self = engine::Ref<BaseTurret>(this)] {
        if (self == nullptr) return;
        self->Destroy(self->gameObject());
        if (TurretSlot* slot = self->slot()) {
            // Emptied first, so the next level is built into a free slot.
            slot->SetTurret(nullptr);
            slot->SetTurret(self->_templateUpgrade.Get());
        }
        // Raised on the replaced turret, after its successor has been handed to the slot.
        self->OnMerge.Invoke(*self);
    });
}

const char* ToString(TurretType type) {
    const engine::EnumInfo* info = engine::EnumNames<TurretType>::Get();
    const std::string* name = info->NameOf(static_cast<int>(type));
    // A value outside the table, such as 5, gives "?".
    return name ? name->c_str() : "?";
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::TurretType>::Get() {
    // Being static, the table outlives its callers, which keeps the pointers returned by ToString
    // valid.
    static const EnumInfo info{
        "TurretType", {{"NONE", 0}, {"Normal", 1}, {"Rocket", 2}, {"Tesla", 3}, {"Laser", 4}}};
    return &info;
}
