/*
 * Lets the player pick up a turret, drag it and drop it on another to merge them.
 * TryStartMergeDragMode chooses the turret by raycast, Update keeps cursor and turret under the
 * pointer, and the trigger callbacks record the turret hovered in _listTurretHovered.
 * ReleaseTurret merges with it, then ends the drag through DisableMergeDragMode, which can also be
 * called alone to cancel. _isDraggingTurret gates movement and hover entry.
 */
#include "merge/MergeCursor.h"

#include <algorithm>
#include <cmath>

#include "combat/Cam.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Reflector.h"
#include "engine/tween/TweenManager.h"
#include "merge/BaseTurret.h"

namespace Zolva {

namespace {
constexpr float kShakeSeconds = 0.2f, kShakeStrength = 0.1f, kShakeRandomness = 90.0f;
constexpr int kShakeVibrato = 15;
}  // namespace

void MergeCursor::Reflect(engine::Reflector& r) {
    r("_layerRayTurretMerge", _layerRayTurretMerge);
}

// An active pan gesture takes precedence over the mouse, so touch and mouse share the code below.
glm::vec2 MergeCursor::_FocusPoint() const {
    const engine::Input& input = GetEngine().input;
    return input.pan.IsActive() ? input.pan.state().position : input.mousePosition();
}

// On the horizontal plane at the rest height, or 3 above the dragged turret's slot.
void MergeCursor::UpdateCursorPosition() {
    engine::Camera* camera = CAM != nullptr ? CAM->zolvaCamera.Get() : nullptr;
    if (!camera) return;
    float h = kRestHeight;
    if (BaseTurret* dragged = _currentDraggedTurret.Get())
        if (engine::Transform* parent = dragged->transform().parent()) h = parent->position().y + kDragLift;
    const engine::Ray ray = camera->ScreenPointToRay(_FocusPoint());
    // A ray parallel to the plane never meets it, and a negative distance lies behind the camera;
    // in both cases the cursor keeps its last position.
    if (std::abs(ray.direction.y) < 1e-6f) return;
    // Solves origin.y + t * direction.y = h. From height 20 with direction.y -0.8 and h 4, t is
    // -16 / -0.8 = 20.
    const float distance = (h - ray.origin.y) / ray.direction.y;
    if (distance < 0.0f) return;
    transform().SetPosition(ray.GetPoint(distance));
}

void MergeCursor::TryStartMergeDragMode() {
    // Has to come first: candidates are ranked by their distance to the cursor, which would
    // otherwise be where it was last left.
    UpdateCursorPosition();
    engine::Camera* camera = CAM != nullptr ? CAM->zolvaCamera.Get() : nullptr;
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(_FocusPoint());
    GetEngine().physics.RaycastAll(ray.origin, ray.direction, kPickDistance, _hits, _layerRayTurretMerge);
    const glm::vec3 cursor = transform().position();
    BaseTurret* nearest = nullptr;
    float best = 0.0f;
    for (const engine::RaycastHit& hit : _hits) {
        engine::Collider* collider = hit.collider.Get();
        if (!collider || collider->isTrigger) continue;
        auto* turret = collider->GetComponent<BaseTurret>();
        if (!turret) continue;
        // Measured from the cursor to the collider's own position, not along the ray, so the
        // turret closest to the pointed spot wins over the one hit first.
        const float d = glm::distance(collider->transform().position(), cursor);
        if (!nearest || d < best) {
            nearest = turret;
            best = d;
        }
    }
    if (!nearest) return;
    transform().SetUp(camera->transform().position() - cursor);
    SetMergeDragMode(*nearest);
}

void MergeCursor::SetMergeDragMode(BaseTurret& turret) {
    // A second drag is refused until DisableMergeDragMode has cleared the reference.
    if (_currentDraggedTurret != nullptr) {
        GetLog().Error("Cant set only one turret in DragMode. _currentDraggedTurret isn't null");
        return;
    }
    _isDraggingTurret = true;
    // Listeners run before _currentDraggedTurret is set, so they cannot read the new turret from
    // it yet.
    OnIsDraggingChange.Invoke(true);
    _currentDraggedTurret = &turret;
    turret.SetDragMode(true);
}

void MergeCursor::Update() {
    if (!_isDraggingTurret) return;
    UpdateCursorPosition();
    if (BaseTurret* dragged = _currentDraggedTurret.Get()) dragged->transform().SetPosition(transform().position());
}

// Filter shared by enter and exit: null for triggers, for objects outside the Turret layer and for
// those without a BaseTurret.
BaseTurret* MergeCursor::_TurretOf(engine::Collider& other) const {
    if (other.isTrigger) return nullptr;
    if (other.gameObject().layer() != engine::LayerMask::NameToLayer(GetEngine().layers, "Turret")) return nullptr;
    return other.GetComponent<BaseTurret>();
}

void MergeCursor::OnTriggerEnter(engine::Collider& other) {
    if (!_isDraggingTurret) return;
    BaseTurret* hovered = _TurretOf(other);
    BaseTurret* dragged = _currentDraggedTurret.Get();
    if (!hovered || !dragged || hovered == dragged) return;
    // The turret entered last replaces the previous one, which is first scaled back. The list thus
    // holds one entry at most, and ReleaseTurret has a single target.
    _RestHovered();
    _listTurretHovered.assign(1, engine::Ref<BaseTurret>(hovered));
    auto& tweens = GetEngine().tweens;
    if (BaseTurret::CanMerge(*dragged, *hovered)) {
        tweens.Kill(dragged->transform());
        tweens.Scale(hovered->transform(), kHoverScale * hovered->BaseScale().x, kHoverSeconds);
        return;
    }
    engine::Ref<engine::Transform> shaken(&hovered->transform());
    tweens.ShakePosition(hovered->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
        .OnComplete([shaken] {
            // Local zero is the turret's rest position under its parent, so the shake leaves no
            // offset. The reference is tested because the turret may be destroyed while it shakes.
            if (shaken != nullptr) shaken->SetLocalPosition(glm::vec3(0.0f));
        });
}

void MergeCursor::OnTriggerExit(engine::Collider& other) {
    BaseTurret* turret = _TurretOf(other);
    auto it = std::find_if(_listTurretHovered.begin(), _listTurretHovered.end(),
                           [turret](const engine::Ref<BaseTurret>& h) { return turret && h == turret; });
    // A turret already replaced by a newer one is no longer listed, so its exit does nothing. A
    // null turret matches no entry either, which makes the use of turret below valid.
    if (it == _listTurretHovered.end()) return;
    _listTurretHovered.erase(it);
    GetEngine().tweens.Scale(turret->transform(), turret->BaseScale().x, kHoverSeconds);
}

void MergeCursor::ReleaseTurret() {
    BaseTurret* dragged = _currentDraggedTurret.Get();
    if (_listTurretHovered.size() == 1) {
        BaseTurret* hovered = _listTurretHovered.front().Get();
        // Must precede DisableMergeDragMode, which clears both the dragged turret and the hovered
        // list.
        if (dragged && hovered) dragged->Merge(*hovered);
    } else if (_listTurretHovered.size() >= 2) {
        GetLog().Error("Well, you have to handle when there is 2 possible merge");
    }
    DisableMergeDragMode();
}

void MergeCursor::DisableMergeDragMode() {
    // Makes a repeated call harmless: listeners are told of the end only once per drag.
    if (!_isDraggingTurret) return;
    _isDraggingTurret = false;
    OnIsDraggingChange.Invoke(false);
    if (BaseTurret* dragged = _currentDraggedTurret.Get()) dragged->SetDragMode(false);
    _currentDraggedTurret = nullptr;
    _RestHovered();
    _listTurretHovered.clear();
}

// Scales the listed turrets back but leaves the list as it is; the callers replace or clear it
// afterwards.
void MergeCursor::_RestHovered() {
    auto& tweens = GetEngine().tweens;
    for (const engine::Ref<BaseTurret>& hovered : _listTurretHovered)
        if (hovered != nullptr) tweens.Scale(hovered->transform(), hovered->BaseScale().x, kHoverSeconds);
}

}  // namespace Zolva
