// The merge grid: a rectangle of cells on a plane, insertion of objects (first free cell or a
// given one), one onIsDirty at the end of every frame in which a cell changed, and the saved
// record that brings the grid back on the next launch.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/Matrix2D.h"
#include "merge/MergeFamily.h"

namespace engine {
class Template;
}

namespace Zolva {

class MergeGridObject;
class MergeGridSlot;
class SO_MergeDatas;
struct MergeSlotSave;

// A plane through `point` with unit `normal`.
struct GridPlane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // normal . point for points on the plane
};

class MergeGrid : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeGrid)

    engine::Event<MergeGrid&, MergeGridObject*> onAddObject;  // object may be null
    engine::Event<MergeGrid&> onIsDirty;
    engine::Event<MergeGrid&> onLoaded;  // at the end of every Load, once its cells are restored
    std::string saveKey = "MergeGrid0";
    std::string _saveKey = "MergeGrid0";
    glm::ivec2 _gridSize{1, 1};  // x columns, y rows
    engine::AssetRef<engine::Template> _templateGridSlot;  // may be empty: bare cells
    Matrix2D<engine::Ref<MergeGridSlot>> _list2DSlots;
    engine::Ref<engine::Transform> _gridParent;  // created on demand
    bool _shouldAutoInitialize = true;
    glm::vec3 _planeNormal{0.0f, 1.0f, 0.0f};
    GridPlane _plane;
    glm::vec2 _cellSize{1.0f, 1.0f};
    glm::vec3 _cellScale{1.0f, 1.0f, 0.0f};
    bool _hasInit = false;
    bool _isDirty = false;
    bool _hasObjectsChanged = false;

    void Reflect(engine::Reflector& r) override;

    void Init();
    MergeGridObject* Add(MergeFamily familly, int tier);
    MergeGridObject* Add(MergeFamily familly, int tier, int x, int y);
    MergeGridObject* Add(MergeGridObject* gridObject);
    MergeGridObject* Add(MergeGridObject* gridObject, int x, int y);
    MergeGridObject* Add(MergeGridObject* gridObject, MergeGridSlot* slot);

    MergeGridSlot* GetSlot(int x, int y, bool checkBounds) const;
    MergeGridSlot* GetSlot(glm::vec2 pos) const;
    bool IsInsideBounds(int x, int y) const;
    bool IsInsideBounds(glm::vec2 pos) const;
    bool IsSlotEmpty(int x, int y) const;
    bool HasFreeSpace() const { return _GetEmptyGridSlot() != nullptr; }
    // The first empty cell in row order (lowest y, then lowest x), or nullptr on a full grid.
    MergeGridSlot* GetEmptyGridSlot() const { return _GetEmptyGridSlot(); }

    void BakeGrid();
    void UpdateCellsPosition();
    void Save();
    void Save(const std::string& key);
    bool HasSave() const;
    void Load(const std::string& key);
    // The settings were changed: copies _saveKey, normalises the normal, turns the grid parent, lays out.
    void OnValidate();

    glm::ivec2 gridSize() const { return _gridSize; }
    glm::vec2 cellSize() const { return _cellSize; }
    glm::vec2 cellScale() const { return {_cellScale.x, _cellScale.y}; }
    const GridPlane& plane() const { return _plane; }
    const Matrix2D<engine::Ref<MergeGridSlot>>& list2DSlots() const { return _list2DSlots; }
    engine::Transform& gridParent();
    const std::string& SaveKey() const { return saveKey; }
    bool hasObjectsChanged() const { return _hasObjectsChanged; }
    bool isDirty() const { return _isDirty; }
    // True while Load restores the cells (the objects it adds are reported one by one meanwhile).
    bool isLoading() const { return _isLoading; }
    // Merges made on this grid since it was created.
    int mergeCount() const { return _mergeCount; }
    SO_MergeDatas* mergeData() const;

protected:
    void Awake() override;
    void OnEndOfFrame() override;

private:
    bool _DoesGridNeedBake() const;
    void _CreateGrid(glm::ivec2 size);
    MergeGridSlot* _CreateGridSlot();
    void _ListenToSlot(MergeGridSlot& slot);
    MergeGridSlot* _GetEmptyGridSlot() const;
    void _UpdateGridParent();
    // Puts the saved object of cell (x, y) back; false (logged) when it cannot be restored.
    bool _RestoreCell(const std::string& key, int x, int y, const MergeSlotSave& save);
    void _LoadCells(const std::string& key);
    std::string _NoSlotMessage(int x, int y) const;

    int _mergeCount = 0;
    bool _isLoading = false;
};

}  // namespace Zolva
