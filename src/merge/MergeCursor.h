// The turret drag cursor: a trigger volume that follows the finger over a horizontal plane. A drag
// that starts on a turret carries it; turrets the cursor touches react (they grow when they would
// merge, shake when they would not); releasing over exactly one merges the pair.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class BaseTurret;

class MergeCursor : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeCursor)

    static constexpr float kRestHeight = 5.25f;     // the plane while nothing is dragged
    static constexpr float kDragLift = 3.0f;        // above the dragged turret's slot
    static constexpr float kPickDistance = 100.0f;  // metres along the camera ray
    static constexpr float kHoverSeconds = 0.2f;
    static constexpr float kHoverScale = 1.5f;

    int _layerRayTurretMerge = 1 << 10;  // layer mask for picking turrets ("Turret")
    std::vector<engine::Ref<BaseTurret>> _listTurretHovered;
    engine::Ref<BaseTurret> _currentDraggedTurret;
    bool _isDraggingTurret = false;
    engine::Event<bool> OnIsDraggingChange;

    void Reflect(engine::Reflector& r) override;

    // To be called when a drag gesture starts, and when it ends.
    void TryStartMergeDragMode();
    void ReleaseTurret();
    void UpdateCursorPosition();

    bool IsDraggingTurret() const { return _isDraggingTurret; }
    bool IsHoveringTurret() const { return !_listTurretHovered.empty(); }
    BaseTurret* CurrentDraggedTurret() const { return _currentDraggedTurret.Get(); }

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetMergeDragMode(BaseTurret& turret);
    void DisableMergeDragMode();
    // The turret of a solid collider on the "Turret" layer, or nullptr.
    BaseTurret* _TurretOf(engine::Collider& other) const;
    void _RestHovered();
    glm::vec2 _FocusPoint() const;

    std::vector<engine::RaycastHit> _hits;  // scratch of the pick
};

}  // namespace Zolva
