// Turns the player's touch into grid actions: pick up the object under the finger, drag it over
// the grid plane, and on release move it to an empty cell, merge it, or let it spring back. A
// touch that stays within the dead zone is a tap. Interface elements under the finger block it.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/UiSystem.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Camera;
}

namespace Zolva {

class MergeGrid;
class MergeGridObject;

class MergeGridCursor : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeGridCursor)

    engine::Ref<MergeGrid> currentMergeGrid;
    int blockingLayers = 32;  // layer mask: the interface layer 5
    glm::vec3 offsetPosHoldedObject{0.0f, 1.0f, 0.0f};
    float _speedObjectFollowCursor = 60.0f;
    float _deadZoneRadius = 1.0f;  // world units on the grid plane
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<MergeGridObject> _currentHoldedObject;
    engine::Ref<MergeGridObject> _currentHoveredObject;
    glm::vec2 _pointerData{0.0f};  // pointer of the last touch-down, screen pixels
    bool _isInClickState = false;
    glm::vec3 _onClickPosOnPlane{0.0f};
    engine::Event<MergeGridObject*> onClick;
    engine::Event<MergeGridObject*> onRelease;

    void Reflect(engine::Reflector& r) override;

    void OnClick();
    void OnHoldClick();
    void OnReleaseClick();
    bool isHoldingObject() const { return _currentHoldedObject != nullptr; }
    MergeGridObject* currentHoldedObject() const { return _currentHoldedObject.Get(); }
    MergeGridObject* currentHoveredObject() const { return _currentHoveredObject.Get(); }
    void SetMergeGrid(MergeGrid* grid) { currentMergeGrid = grid; }
    void SetCamera(engine::Camera* camera) { _mainCamera = camera; }
    bool IsCursorOutOfGrid() const;

    // The pointer's point on `grid`'s plane; nothing when the ray misses the plane.
    std::optional<glm::vec3> _GetMouseToPlanePos(const MergeGrid& grid) const;
    // The pointer's cell; nothing when the ray misses the plane (outside the grid).
    std::optional<glm::ivec2> _MouseToCellPos(MergeGrid& grid) const;
    // The cell under a point of the plane (nearest integers, halves to even).
    static glm::ivec2 _PointToCellPos(MergeGrid& grid, const glm::vec3& point);

protected:
    void Start() override;

private:
    engine::Camera* _Camera();
    bool _IsRaycastBlocked();
    bool _IsInside(const std::optional<glm::ivec2>& cell) const;
    void _GrabObject(glm::ivec2 cell);
    void _ComputeHoveredObject();
    void _SetHoveredObject(MergeGridObject* obj);
    void _Drop(MergeGridObject& held, glm::ivec2 cell);

    std::vector<engine::UiRaycastHit> _hits;  // scratch of the interface ray cast
};

}  // namespace Zolva
