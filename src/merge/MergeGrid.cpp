/*
 * Holds a matrix of cells, stored row first as [y][x], fills it from saved data and gathers the
 * cells' change signals into one report per frame. Init adopts the cells already present or bakes
 * new ones, listens to them and then loads. The Add overloads all end in the one taking an object
 * and a slot, which announces the result. Cells raise a dirty flag that OnEndOfFrame turns into
 * onIsDirty, where a listener can save. Awake validates before Init, since Init uses the key and
 * normal prepared there.
 */
#include "merge/MergeGrid.h"

#include <cmath>

#include "data/DataManager.h"
#include "engine/scene/Template.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"
#include "merge/MergeSaves.h"
#include "merge/SO_MergeDatas.h"

namespace Zolva {

namespace {
std::string Pos(int x, int y) {
    return std::to_string(x) + ";" + std::to_string(y);
}
}  // namespace

void MergeGrid::Reflect(engine::Reflector& r) {
    r("saveKey", saveKey);
    r("_saveKey", _saveKey);
    // The size passes through the reflector as a float pair and is cut back to whole cells
    // afterwards, so 5.0 stays 5 while a fraction is dropped.
    glm::vec2 size(_gridSize);
    r("_gridSize", size);
    _gridSize = glm::ivec2(size);
    r("_templateGridSlot", _templateGridSlot);
    r("_list2DSlots", _list2DSlots);
    r("_gridParent", _gridParent);
    r("_shouldAutoInitialize", _shouldAutoInitialize);
    r("_planeNormal", _planeNormal);
    r("_cellSize", _cellSize);
    r("_cellScale", _cellScale);
}

void MergeGrid::Awake() {
    ZolvaBehaviour::Awake();
    OnValidate();
    if (_shouldAutoInitialize) Init();
}

void MergeGrid::OnValidate() {
    saveKey = _saveKey;
    float length = glm::length(_planeNormal);
    // Init's plane needs a unit normal; a zero vector cannot be normalised and becomes straight
    // up.
    _planeNormal = length > 0.0f ? _planeNormal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    _UpdateGridParent();
    UpdateCellsPosition();
}

SO_MergeDatas* MergeGrid::mergeData() const {
    return SO_MergeDatas::Instance(GetEngine());
}

void MergeGrid::Init() {
    if (_hasInit) return;
    // The plane holds the points whose dot product with the normal equals the second value: with
    // an upward normal and the grid at height 2, that is 2.
    _plane = {_planeNormal, glm::dot(_planeNormal, transform().position())};
    if (_DoesGridNeedBake()) {
        BakeGrid();
    } else {
        // Ready-made cells are hooked here, baked ones in _CreateGridSlot; without the listener a
        // cell's changes would not be reported.
        for (auto& row : _list2DSlots.listArrays)
            for (auto& slot : row.listCells)
                if (slot != nullptr) _ListenToSlot(*slot);
    }
    Load(saveKey);
    _hasInit = true;
}

// Every row is measured: a ragged grid is rebuilt.
bool MergeGrid::_DoesGridNeedBake() const {
    if (_list2DSlots.Count() != _gridSize.y || _gridSize.y == 0) return true;
    for (const auto& row : _list2DSlots.listArrays) {
        if (row.Count() != _gridSize.x) return true;
        for (const auto& slot : row.listCells)
            if (slot == nullptr) return true;
    }
    return false;
}

void MergeGrid::BakeGrid() {
    _list2DSlots.Clear();
    if (_gridParent != nullptr) {
        engine::Transform& parent = *_gridParent;
        // Counts down so that removing a child cannot shift the indices still to visit. Children
        // without a MergeGridSlot are not cells and stay.
        for (int i = parent.childCount() - 1; i >= 0; --i) {
            engine::GameObject& child = parent.GetChild(i)->gameObject();
            if (child.GetComponent<MergeGridSlot>()) GetEngine().scene.Destroy(child);
        }
    }
    _CreateGrid(_gridSize);
    UpdateCellsPosition();
}

void MergeGrid::_CreateGrid(glm::ivec2 size) {
    _list2DSlots = {};
    for (int y = 0; y < size.y; ++y) {
        _list2DSlots.Add({});
        for (int x = 0; x < size.x; ++x) {
            MergeGridSlot* slot = _CreateGridSlot();
            slot->gridParent = this;
            slot->SetCellPos({x, y});
            _list2DSlots[y].Add(slot);
        }
    }
}

MergeGridSlot* MergeGrid::_CreateGridSlot() {
    engine::Scene& scene = GetEngine().scene;
    MergeGridSlot* slot = nullptr;
    if (_templateGridSlot) {
        engine::GameObject* made = scene.Instantiate(*_templateGridSlot.Get(), &gridParent());
        slot = made ? made->GetComponent<MergeGridSlot>() : nullptr;
        // A template without the component is of no use as a cell, so the object made from it is
        // removed and a bare cell takes its place; the result is therefore not null.
        if (made && !slot) {
            GetLog().Error("MergeGrid : the cell template " + _templateGridSlot->name() +
                           " has no MergeGridSlot; a bare cell is used");
            scene.Destroy(*made);
        }
    }
    if (!slot) slot = &scene.CreateObject("GridSlot", &gridParent()).AddComponent<MergeGridSlot>();
    _ListenToSlot(*slot);
    return slot;
}

void MergeGrid::_ListenToSlot(MergeGridSlot& slot) {
    slot.onIsDirty.AddListener(*this, [this] { _isDirty = true; });
}

// Creates the parent on first need, already turned to the plane normal, so callers get a valid
// reference.
engine::Transform& MergeGrid::gridParent() {
    if (_gridParent == nullptr) {
        GetLog().Warning("CreateGridParent");
        engine::GameObject& parent = GetEngine().scene.CreateObject("gridParent", &transform());
        _gridParent = &parent.transform();
        _UpdateGridParent();
    }
    return *_gridParent;
}

void MergeGrid::_UpdateGridParent() {
    if (_gridParent != nullptr) _gridParent->SetUp(_planeNormal);
}

void MergeGrid::UpdateCellsPosition() {
    // Leaving before gridParent() is asked for keeps the validation of an empty grid from creating
    // a parent.
    if (_list2DSlots.Count() == 0) return;
    engine::Transform& parent = gridParent();
    const glm::vec3 right = parent.right();
    const glm::vec3 forward = parent.forward();
    for (int y = 0; y < _list2DSlots.Count(); ++y) {
        for (int x = 0; x < _list2DSlots[y].Count(); ++x) {
            MergeGridSlot* slot = GetSlot(x, y, true);
            if (!slot) {
                GetLog().Warning("GridBase2D : You cell is null (" + Pos(x, y) + ")");
                break;
            }
            slot->transform().SetLocalScale(_cellScale);
            // Columns run along right and rows along forward, spaced by cell size times scale.
            // With size 2 and scale 0.5 the step is 1, so cell (3, 1) lies 3 to the right and 1
            // ahead of cell (0, 0).
            slot->transform().SetLocalPosition(right * (_cellSize.x * _cellScale.x * static_cast<float>(x)) +
                                               forward * (_cellSize.y * _cellScale.y * static_cast<float>(y)));
        }
    }
}

// ---- Cells ----------------------------------------------------------------------------------

bool MergeGrid::IsInsideBounds(int x, int y) const {
    return x >= 0 && x < _gridSize.x && y >= 0 && y < _gridSize.y;
}

bool MergeGrid::IsInsideBounds(glm::vec2 pos) const {
    return IsInsideBounds(static_cast<int>(pos.x), static_cast<int>(pos.y));
}

// checkBounds decides whether a miss against the configured size is logged; either way a missing
// cell gives nullptr.
MergeGridSlot* MergeGrid::GetSlot(int x, int y, bool checkBounds) const {
    if (checkBounds && !IsInsideBounds(x, y)) {
        GetLog().Error("MergeGrid : You tried to get a MergeGridSlot outside of the Grid bounds. " + Pos(x, y));
        return nullptr;
    }
    // Even unchecked, a cell the matrix does not hold is nothing rather than a wild read.
    if (y < 0 || y >= _list2DSlots.Count() || x < 0 || x >= _list2DSlots[y].Count()) return nullptr;
    return _list2DSlots[y][x].Get();
}

MergeGridSlot* MergeGrid::GetSlot(glm::vec2 pos) const {
    return GetSlot(static_cast<int>(pos.x), static_cast<int>(pos.y), true);
}

bool MergeGrid::IsSlotEmpty(int x, int y) const {
    if (!IsInsideBounds(x, y)) {
        GetLog().Warning("MergeGrid : You tried to get a GridSot outside of the Grid bounds. " + Pos(x, y));
        // Reported as not empty, so that no caller takes a cell that does not exist for a free
        // one.
        return false;
    }
    MergeGridSlot* slot = GetSlot(x, y, false);
    if (!slot) {
        GetLog().Error("MergeGrid : GridSlot null at pos : " + Pos(x, y));
        return false;
    }
    return slot->IsEmpty();
}

MergeGridSlot* MergeGrid::_GetEmptyGridSlot() const {
    // The search goes row by row from (0, 0), so (1, 0) is taken before (0, 1).
    for (const auto& row : _list2DSlots.listArrays)
        for (const auto& slot : row.listCells)
            if (slot != nullptr && slot->IsEmpty()) return slot.Get();
    return nullptr;
}

// ---- Insertion ------------------------------------------------------------------------------

std::string MergeGrid::_NoSlotMessage(int x, int y) const {
    return "MergeGrid : You tried to get a GridSlot but its null. " + Pos(x, y);
}

MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject, MergeGridSlot* slot) {
    if (!slot) {
        GetLog().Error(std::string("MergeGrid : You gave a  null slot where to insert the object ") +
                       (gridObject ? gridObject->name() : "null"));
        return nullptr;
    }
    if (!gridObject) {
        // Taking the occupant out would leave it in the scene without a cell: it stays.
        GetLog().Error("MergeGrid : Add was given no object for cell " + Pos(slot->cellPos().x, slot->cellPos().y) +
                       "; the cell is left as it is");
        // Listeners are told of the failed attempt with nullptr and must be ready for it.
        onAddObject.Invoke(*this, nullptr);
        return nullptr;
    }
    slot->SetGridObject(gridObject, true, true);
    if (slot->gridObject() != gridObject) return nullptr;  // refused: the cell was taken
    // Merges received by this object mark the coming report as a change of objects, which
    // listeners read through hasObjectsChanged().
    if (auto* mergeable = dynamic_cast<MergeGridObjectMergeable*>(gridObject))
        mergeable->onMergeReceive.AddListener(*this, [this](auto&, auto&) {
            _hasObjectsChanged = true;
            ++_mergeCount;
        });
    onAddObject.Invoke(*this, gridObject);
    return gridObject;
}

MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject, int x, int y) {
    MergeGridSlot* slot = GetSlot(x, y, true);
    if (!slot) {
        GetLog().Error(_NoSlotMessage(x, y));
        return nullptr;
    }
    return Add(gridObject, slot);
}

MergeGridObject* MergeGrid::Add(MergeFamily familly, int tier, int x, int y) {
    MergeGridSlot* slot = GetSlot(x, y, true);
    if (!slot) {
        GetLog().Error(_NoSlotMessage(x, y));
        return nullptr;
    }
    // Tested before the object is made, so a taken cell costs no creation.
    if (!slot->IsEmpty()) {
        GetLog().Error("MergeGrid : Add refused, cell " + Pos(x, y) + " already holds " + slot->gridObject()->name());
        return nullptr;
    }
    MergeGridObject* made = SO_MergeDatas::CreateGridObject(GetEngine(), familly, tier);
    MergeGridObject* added = Add(made, slot);
    // A made object that no cell accepted has no other owner, so it is removed here instead of
    // being left in the scene.
    if (made && !added) GetEngine().scene.Destroy(made->gameObject());
    return added;
}

MergeGridObject* MergeGrid::Add(MergeFamily familly, int tier) {
    MergeGridSlot* slot = _GetEmptyGridSlot();
    if (!slot) {
        GetLog().Info("No more space available");
        return nullptr;
    }
    return Add(familly, tier, slot->cellPos().x, slot->cellPos().y);
}

MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject) {
    MergeGridSlot* slot = _GetEmptyGridSlot();
    // On a full grid the object is left alone and remains the caller's to deal with.
    if (!slot) return nullptr;
    return Add(gridObject, slot->cellPos().x, slot->cellPos().y);
}

// ---- Change report --------------------------------------------------------------------------

void MergeGrid::OnEndOfFrame() {
    if (!_isDirty) return;
    // The flags are cleared after the call because listeners read hasObjectsChanged() during it.
    onIsDirty.Invoke(*this);
    _isDirty = false;
    _hasObjectsChanged = false;
}

// ---- Save and load --------------------------------------------------------------------------

void MergeGrid::Save() {
    Save(saveKey);
}

void MergeGrid::Save(const std::string& key) {
    if (DATAMANAGER == nullptr) {
        GetLog().Error("MergeGrid : Save(" + key + ") has no data manager; the grid is not saved");
        return;
    }
    MergeGridSave record;
    auto& rows = record.matrixSave.listArrays;
    rows.resize(static_cast<size_t>(_list2DSlots.Count()));
    for (int y = 0; y < _list2DSlots.Count(); ++y) {
        auto& cells = rows[static_cast<size_t>(y)].listCells;
        cells.reserve(static_cast<size_t>(_list2DSlots[y].Count()));
        // A missing cell still writes a default entry; skipping it would shift the cells after it
        // one column to the left on load.
        for (const auto& slot : _list2DSlots[y].listCells) cells.push_back(slot ? slot->CreateSave() : MergeSlotSave{});
    }
    DATAMANAGER->SetObject(key, std::move(record));
}

bool MergeGrid::HasSave() const {
    return DATAMANAGER != nullptr && DATAMANAGER->HasKey(saveKey);
}

void MergeGrid::Load(const std::string& key) {
    _isLoading = true;
    _LoadCells(key);
    // Lowered before onLoaded so that its listeners see a finished load.
    _isLoading = false;
    onLoaded.Invoke(*this);
}

void MergeGrid::_LoadCells(const std::string& key) {
    if (_list2DSlots.Count() > 0) {
        // Cells are emptied before the save is looked up, so without a stored record the grid ends
        // up empty.
        for (auto& row : _list2DSlots.listArrays)
            for (auto& slot : row.listCells)
                if (slot != nullptr) slot->UnsetGridObject(true);
    } else {
        _CreateGrid(_gridSize);
    }
    if (DATAMANAGER == nullptr || !DATAMANAGER->HasKey(key)) return;
    const MergeGridSave record = DATAMANAGER->GetObject<MergeGridSave>(key, "");
    const auto& saved = record.matrixSave;
    bool intact = saved.Count() == _gridSize.y;
    if (!intact)
        GetLog().Error("MergeGrid : Load(" + key + ") : the saved grid has " + std::to_string(saved.Count()) +
                       " rows, the grid " + std::to_string(_gridSize.y) + "; restoring the rows that fit");
    for (int y = 0; y < _list2DSlots.Count(); ++y) {
        // Rows beyond the save count as having no cells. With 4 saved rows and a grid of 5, row 4
        // restores nothing and adds no second error.
        const int savedCells = y < saved.Count() ? saved[y].Count() : 0;
        if (y < saved.Count() && savedCells != _list2DSlots[y].Count()) {
            GetLog().Error("MergeGrid : Load(" + key + ") : saved row " + std::to_string(y) + " has " +
                           std::to_string(savedCells) + " cells, the grid " +
                           std::to_string(_list2DSlots[y].Count()) + "; restoring the cells that fit");
            intact = false;
        }
        // _RestoreCell stands left of the && so that it runs for each cell; the other way round,
        // the first failure would keep all later cells from being restored.
        for (int x = 0; x < _list2DSlots[y].Count() && x < savedCells; ++x)
            intact = _RestoreCell(key, x, y, saved[y][x]) && intact;
    }
    // A record that could not be read whole stays as it is stored until the player changes something.
    if (!intact) {
        // Emptying and filling cells may have raised the flags; dropping them keeps OnEndOfFrame
        // from reporting, and a listener from saving the partial grid over the record.
        _isDirty = false;
        _hasObjectsChanged = false;
    }
}

// Returns false when something stored could not be restored, which makes the caller treat the
// record as not intact. An empty saved cell, or one of family None, loses nothing and counts as
// restored.
bool MergeGrid::_RestoreCell(const std::string& key, int x, int y, const MergeSlotSave& save) {
    MergeGridSlot* slot = GetSlot(x, y, true);
    if (!slot) return false;
    if (!slot->IsEmpty()) {
        GetLog().Info("GridSlot _Load() : Found an existing grid slot that wasn't empty " + Pos(x, y));
        slot->UnsetGridObject(true);
    }
    if (save.isEmpty || save.objectSave.famillyType == MergeFamily::None) return true;
    const MergeObjectSave& object = save.objectSave;
    MergeGridObject* made = SO_MergeDatas::CreateGridObject(GetEngine(), object.famillyType, object.tier);
    if (!made) {
        GetLog().Error("MergeGrid : Load(" + key + ") : cell " + Pos(x, y) + " holds family " +
                       std::to_string(static_cast<int>(object.famillyType)) + " tier " + std::to_string(object.tier) +
                       ", which the merge data cannot make; the cell is left empty");
        return false;
    }
    Add(made, slot);
    return true;
}

}  // namespace Zolva
