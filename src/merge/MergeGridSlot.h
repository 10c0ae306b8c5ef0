// One cell of the merge grid: holds at most one grid object, parents it under its object
// transform, and reports every change of occupant through onIsDirty.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/MergeSaves.h"

namespace Zolva {

class MergeGrid;
class MergeGridObject;

class MergeGridSlot : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeGridSlot)

    engine::Ref<MergeGrid> gridParent;
    glm::ivec2 _cellPos{0};  // x column, y row
    engine::Event<> onSetObject;
    engine::Event<> onUnsetObject;
    engine::Event<> onIsDirty;
    engine::Ref<engine::Transform> _visualSelf;    // the cell's own visual; may be empty
    engine::Ref<engine::Transform> _objectParent;  // where the object hangs; this transform when empty
    engine::Ref<MergeGridObject> _gridObject;      // empty cell when null (a destroyed object counts)
    bool _isDirty = false;

    void Reflect(engine::Reflector& r) override;

    const glm::ivec2& cellPos() const { return _cellPos; }
    void SetCellPos(glm::ivec2 pos) { _cellPos = pos; }
    MergeGridObject* gridObject() const { return _gridObject.Get(); }
    engine::Transform* visualSelf() const { return _visualSelf.Get(); }
    engine::Transform& objectParent() const;

    bool IsEmpty() const { return _gridObject == nullptr; }
    // Puts `gridObject` in the cell, taking it out of its former cell. An occupied cell refuses
    // another object (logged, both stay where they are); null empties the cell.
    void SetGridObject(MergeGridObject* gridObject, bool shoulTeleport, bool shouldParent);
    void UnsetGridObject(bool shouldDestroy);
    MergeSlotSave CreateSave() const;
    void SetDirty(bool value);

protected:
    void Awake() override;
};

}  // namespace Zolva
