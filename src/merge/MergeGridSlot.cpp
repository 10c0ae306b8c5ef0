/*
 * Keeps a cell and its occupant pointing at each other: the cell's reference and the object's grid
 * slot are changed together, in SetGridObject and UnsetGridObject. Both then fire an event, which
 * the listeners added in Awake turn into SetDirty(true) and so into onIsDirty. CreateSave turns
 * the current occupant into a save record.
 */
#include "merge/MergeGridSlot.h"

#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"

namespace Zolva {

void MergeGridSlot::Reflect(engine::Reflector& r) {
    r("gridParent", gridParent);
    // The position is reflected as a float vector and cast back, which drops fractions: 2.9
    // becomes 2.
    glm::vec2 pos(_cellPos);
    r("_cellPos", pos);
    _cellPos = glm::ivec2(pos);
    r("_visualSelf", _visualSelf);
    r("_objectParent", _objectParent);
    r("_gridObject", _gridObject);
    r("_isDirty", _isDirty);
}

void MergeGridSlot::Awake() {
    ZolvaBehaviour::Awake();
    onSetObject.AddListener(*this, [this] { SetDirty(true); });
    onUnsetObject.AddListener(*this, [this] { SetDirty(true); });
}

engine::Transform& MergeGridSlot::objectParent() const {
    return _objectParent != nullptr ? *_objectParent : transform();
}

void MergeGridSlot::SetGridObject(MergeGridObject* obj, bool shoulTeleport, bool shouldParent) {
    if (!obj) {
        UnsetGridObject(false);
        return;
    }
    if (_gridObject != nullptr && _gridObject.Get() != obj) {
        // Replacing the occupant silently would leave it in the scene without a cell.
        GetLog().Error("MergeGridSlot : SetGridObject refused, cell " + std::to_string(_cellPos.x) + ";" +
                       std::to_string(_cellPos.y) + " already holds " + _gridObject->name());
        return;
    }
    MergeGridSlot* former = obj->gridSlot();
    // Must run before the new links are made, because the former cell's unset clears the object's
    // grid slot. Setting the same object again skips this but still fires the events.
    if (former && former != this && former->gridObject() == obj) former->UnsetGridObject(false);
    _gridObject = obj;
    if (shouldParent) obj->transform().SetParent(&objectParent(), true);
    if (shoulTeleport) obj->transform().SetLocalPosition(glm::vec3(0.0f));
    obj->SetGridSlot(this);
    obj->onSetVisual.Invoke();
    onSetObject.Invoke();
}

void MergeGridSlot::UnsetGridObject(bool shouldDestroy) {
    MergeGridObject* obj = _gridObject.Get();
    // Also reached when the occupant was destroyed: the stale reference is cleared without an
    // event.
    if (!obj) {
        _gridObject = nullptr;
        return;
    }
    obj->SetGridSlot(nullptr);
    // Cleared before the event so that listeners already see an empty cell.
    _gridObject = nullptr;
    onUnsetObject.Invoke();
    if (shouldDestroy) Destroy(obj->gameObject());
}

MergeSlotSave MergeGridSlot::CreateSave() const {
    MergeSlotSave save;
    save.isEmpty = IsEmpty();
    // An occupant that can't be saved leaves isEmpty false with the family at None.
    if (!save.isEmpty && _gridObject->canBeSaved()) save.objectSave = {_gridObject->tier(), _gridObject->family()};
    return save;
}

void MergeGridSlot::SetDirty(bool value) {
    _isDirty = value;
    if (value) onIsDirty.Invoke();
}

}  // namespace Zolva
