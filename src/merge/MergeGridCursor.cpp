/*
 * Runs one touch as a small state machine over three calls: OnClick, then OnHoldClick while the
 * touch lasts, then OnReleaseClick. OnClick casts the pointer onto the grid plane, rounds the hit
 * to a cell and keeps that cell's object as held, without taking it out of the cell. OnHoldClick
 * moves only the object's transform and tracks what lies under the pointer; OnReleaseClick then
 * tries to place or merge it. _isInClickState separates a tap from a drag: OnClick sets it and the
 * first move past the dead zone clears it.
 */
#include "merge/MergeGridCursor.h"

#include <algorithm>
#include <cmath>

#include "combat/Cam.h"
#include "data/SoundManager.h"
#include "engine/camerarig/Camera.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"

namespace Zolva {

void MergeGridCursor::Reflect(engine::Reflector& r) {
    r("currentMergeGrid", currentMergeGrid);
    r("blockingLayers", blockingLayers);
    r("offsetPosHoldedObject", offsetPosHoldedObject);
    r("_speedObjectFollowCursor", _speedObjectFollowCursor);
    r("_deadZoneRadius", _deadZoneRadius);
    r("_mainCamera", _mainCamera);
}

void MergeGridCursor::Start() {
    _Camera();
}

// Looks the camera up on demand, so a cursor started before CAM exists still gets one on a later
// touch. A camera that is already set is kept.
engine::Camera* MergeGridCursor::_Camera() {
    if (_mainCamera == nullptr && CAM != nullptr) _mainCamera = CAM->zolvaCamera;
    return _mainCamera.Get();
}

// Solves normal . (origin + t * direction) = plane.distance for t. With normal (0, 1, 0), distance
// 0, a ray from height 10 and a direction y of -0.5, t is (0 - 10) / -0.5 = 20. Being const, it
// falls back to CAM's camera without storing it.
std::optional<glm::vec3> MergeGridCursor::_GetMouseToPlanePos(const MergeGrid& grid) const {
    engine::Camera* camera = _mainCamera.Get();
    if (!camera && CAM != nullptr) camera = CAM->zolvaCamera.Get();
    if (!camera) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay(GetEngine().input.mousePosition());
    const GridPlane& plane = grid.plane();
    const float facing = glm::dot(plane.normal, ray.direction);
    // A ray almost parallel to the plane would divide by nearly zero.
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    const float distance = (plane.distance - glm::dot(plane.normal, ray.origin)) / facing;
    // A negative distance means the plane lies behind the ray's origin.
    if (distance < 0.0f) return std::nullopt;
    return ray.GetPoint(distance);
}

// Takes cell centres to lie at whole multiples of the step from the grid parent, so rounding picks
// the nearest one. Cell y comes from world z. With the parent at 0 and a step of 2, x = 3.2 gives
// 1.6 and so column 2. The step must not be zero on either axis.
glm::ivec2 MergeGridCursor::_PointToCellPos(MergeGrid& grid, const glm::vec3& p) {
    const glm::vec3 o = grid.gridParent().position();
    const glm::vec2 step = grid.cellSize() * grid.cellScale();
    // nearbyint rounds halves to the even integer in the default rounding mode.
    return {static_cast<int>(std::nearbyint((p.x - o.x) / step.x)),
            static_cast<int>(std::nearbyint((p.z - o.z) / step.y))};
}

std::optional<glm::ivec2> MergeGridCursor::_MouseToCellPos(MergeGrid& grid) const {
    std::optional<glm::vec3> p = _GetMouseToPlanePos(grid);
    if (!p) return std::nullopt;
    return _PointToCellPos(grid, *p);
}

// True also guarantees that the cell has a value and a grid is set, so callers may dereference
// both.
bool MergeGridCursor::_IsInside(const std::optional<glm::ivec2>& cell) const {
    return cell && currentMergeGrid != nullptr && currentMergeGrid->IsInsideBounds(cell->x, cell->y);
}

bool MergeGridCursor::IsCursorOutOfGrid() const {
    if (currentMergeGrid == nullptr) return true;
    return !_IsInside(_MouseToCellPos(*currentMergeGrid));
}

// Tests at _pointerData, so OnClick has to store the pointer first. The mask has one bit per
// layer: layer 5 gives 1 << 5 = 32.
bool MergeGridCursor::_IsRaycastBlocked() {
    GetEngine().ui.Raycast(_pointerData, _hits);
    return std::any_of(_hits.begin(), _hits.end(), [this](const engine::UiRaycastHit& hit) {
        return hit.gameObject != nullptr && (blockingLayers & (1 << hit.gameObject->layer())) != 0;
    });
}

// ---- Touch down -----------------------------------------------------------------------------

void MergeGridCursor::OnClick() {
    _pointerData = GetEngine().input.mousePosition();
    // The early exits raise onClick with null, so listeners hear of touches that grab nothing.
    if (_IsRaycastBlocked() || currentMergeGrid == nullptr) {
        onClick.Invoke(nullptr);
        return;
    }
    _Camera();
    MergeGrid& grid = *currentMergeGrid;
    std::optional<glm::ivec2> cell = _MouseToCellPos(grid);
    if (!_IsInside(cell)) {
        onClick.Invoke(nullptr);
        return;
    }
    _GrabObject(*cell);
    _onClickPosOnPlane = _GetMouseToPlanePos(grid).value_or(glm::vec3(0.0f));
    _isInClickState = true;
    onClick.Invoke(_currentHoldedObject.Get());
}

void MergeGridCursor::_GrabObject(glm::ivec2 cell) {
    MergeGridSlot* slot = currentMergeGrid->GetSlot(glm::vec2(cell));
    if (!slot) {
        GetLog().Error("MergeGridCursor : slot is null at " + std::to_string(cell.x) + ";" + std::to_string(cell.y));
        return;
    }
    if (slot->IsEmpty()) return;
    if (_currentHoldedObject != nullptr) {
        GetLog().Error("You are currently holding an object. wtf");
        return;
    }
    _currentHoldedObject = slot->gridObject();
    _currentHoldedObject->onGrab.Invoke();
}

// ---- Drag -----------------------------------------------------------------------------------

void MergeGridCursor::OnHoldClick() {
    MergeGridObject* held = _currentHoldedObject.Get();
    if (!held || currentMergeGrid == nullptr) return;
    std::optional<glm::vec3> p = _GetMouseToPlanePos(*currentMergeGrid);
    // Within the dead zone nothing moves and neither hover nor onHold is raised. Once it is left,
    // coming back inside does not turn the drag into a tap again.
    if (_isInClickState) {
        if (!p || glm::distance(_onClickPosOnPlane, *p) <= _deadZoneRadius) return;
        _isInClickState = false;
    }
    // Covers a share of the remaining way per frame: at 60 frames a second the default speed gives
    // 60 * 1/60 * 0.9 = 0.9; at 30 it would be 1.8 and is cut to 1. Without a plane hit the object
    // waits where it is.
    if (p) {
        // Bounded: a long frame lands the object on its goal instead of overshooting it.
        const float follow = std::min(1.0f, _speedObjectFollowCursor * GetTime().deltaTime * 0.9f);
        const glm::vec3 q = held->transform().position();
        const glm::vec3 goal = *p + offsetPosHoldedObject;
        held->transform().SetPosition(q + follow * (goal - q));
    }
    _ComputeHoveredObject();
    if (_currentHoldedObject != nullptr) _currentHoldedObject->onHold.Invoke();
}

void MergeGridCursor::_ComputeHoveredObject() {
    std::optional<glm::ivec2> cell = _MouseToCellPos(*currentMergeGrid);
    if (!_IsInside(cell)) return;
    MergeGridSlot* slot = currentMergeGrid->GetSlot(glm::vec2(*cell));
    if (!slot) {
        GetLog().Error("MergeGridCursor : tempSlot is null");
        return;
    }
    // The held object still belongs to its own cell, so without this test it would hover itself.
    // An empty cell passes null, which ends the current hover.
    if (slot->gridObject() != _currentHoldedObject.Get()) _SetHoveredObject(slot->gridObject());
}

void MergeGridCursor::_SetHoveredObject(MergeGridObject* obj) {
    MergeGridObject* hovered = _currentHoveredObject.Get();
    if (hovered && hovered != obj) hovered->onStoppedBeingHovered.Invoke();
    _currentHoveredObject = obj;
    if (obj && _currentHoldedObject != nullptr) obj->onIsHoveredByGridObject.Invoke(*_currentHoldedObject);
}

// ---- Release --------------------------------------------------------------------------------

void MergeGridCursor::OnReleaseClick() {
    // Raised before the drop, so listeners still find the object in the cell it came from.
    onRelease.Invoke(_currentHoldedObject.Get());
    engine::Ref<MergeGridObject> held = _currentHoldedObject;
    if (held == nullptr) return;
    if (_isInClickState) {
        held->onReleaseClick.Invoke();
    } else if (currentMergeGrid != nullptr) {
        std::optional<glm::ivec2> cell = _MouseToCellPos(*currentMergeGrid);
        if (_IsInside(cell)) _Drop(*held, *cell);
    }
    // Follows taps, accepted and refused drops, and releases off the grid alike.
    // MergeGridObject::OnRelease answers it by resetting the local position, which brings a
    // refused object back.
    if (held != nullptr) held->onReleaseHold.Invoke();
    _currentHoldedObject = nullptr;
    _SetHoveredObject(nullptr);
}

// No swap: a drop on an occupied cell either merges or leaves both objects where they were.
void MergeGridCursor::_Drop(MergeGridObject& held, glm::ivec2 cell) {
    MergeGridSlot* slot = currentMergeGrid->GetSlot(glm::vec2(cell));
    if (!slot) return;
    // A cell still sliding (the garage changing modes) sends the object back.
    if (GetEngine().tweens.IsTweening(slot->transform())) return;
    if (slot->IsEmpty()) {
        slot->SetGridObject(&held, true, true);
        GameUtils::SoundManager::Play("ObjectLanding");
        return;
    }
    // Its own cell is not empty during a drag; leaving here keeps the object from being tested
    // against itself.
    if (slot == held.gridSlot()) return;
    auto* dragged = dynamic_cast<MergeGridObjectMergeable*>(&held);
    auto* target = dynamic_cast<MergeGridObjectMergeable*>(slot->gridObject());
    if (!dragged || !target) return;
    // The product takes the cell of the object passed to MergeWith. With No_ButYourTargetCan the
    // roles turn round, so it appears in the cell the dragged object came from.
    switch (dragged->CanMergeWith(*target)) {
        case ResultCanMergeWith::Yes:
            dragged->MergeWith(*target);
            break;
        case ResultCanMergeWith::No_ButYourTargetCan:
            target->MergeWith(*dragged);
            break;
        case ResultCanMergeWith::No:
            break;
    }
}

}  // namespace Zolva
