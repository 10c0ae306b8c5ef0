// Turrets, the garage's second merge mechanic: a turret stands on a turret slot; dragged onto
// another of the same type and level, the pair becomes one turret of the next level on the
// receiving slot. Only placement, dragging and merging are built; the firing parameters are
// content the turrets carry for a firing behaviour still to come.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
class Texture;
}  // namespace engine

namespace Zolva {

class TurretSlot;

enum class TurretType : int { NONE = 0, Normal = 1, Rocket = 2, Tesla = 3, Laser = 4 };

const char* ToString(TurretType type);

class BaseTurret : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(BaseTurret)

    static constexpr float kShrinkSeconds = 0.1f;
    static constexpr float kSpinSeconds = 0.09f;
    static constexpr float kSpinDegrees = 720.0f;

    int TurretUpgradeLevel = 0;
    Zolva::TurretType TurretType = Zolva::TurretType::NONE;
    engine::AssetRef<engine::Template> _templateUpgrade;  // the next level; empty at the highest
    bool _isDragged = false;
    engine::Ref<TurretSlot> _connectedSlot;
    glm::vec3 _baseScale{1.0f};  // resting scale, set by the slot when it spawns the turret
    engine::Event<BaseTurret&> OnMerge;  // after a level-up, with the turret that was replaced
    // Firing parameters (read by no behaviour yet).
    float _fireRate = 1.0f;             // shots per second
    float _fireRateRandomness = 0.0f;   // fraction either way
    float _bulletDamage = 1.0f;
    float _rotationSpeed = 180.0f;      // degrees per second
    engine::AssetRef<engine::Template> _templateBullet;
    std::vector<engine::Ref<engine::Transform>> _listBulletSpawnPoints;
    float _timeBetweenTargetSearch = 0.5f;  // seconds
    engine::AssetRef<engine::Texture> _icon;

    void Reflect(engine::Reflector& r) override;

    static bool CanMerge(const BaseTurret& turretToUse, const BaseTurret& turretThatReceive);
    // This turret is dragged onto `turretThatReceive`.
    virtual void Merge(BaseTurret& turretThatReceive);
    virtual void LevelUp();

    bool IsDragged() const { return _isDragged; }
    // Drag mode on or off; either way the turret goes back onto its slot.
    void SetDragMode(bool value);
    const glm::vec3& BaseScale() const { return _baseScale; }
    void SetBaseScale(const glm::vec3& value) { _baseScale = value; }
    void SetSlot(TurretSlot* slot);
    TurretSlot* slot() const;

protected:
    void OnDestroy() override;
};

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::TurretType> {
    static const EnumInfo* Get();
};
