// The garage's merge controller: wires grid, cursor and touch input, seeds a fresh grid, saves
// the grid whenever it changes, and keeps the best spinner (highest tier of the selected
// family), which wears the player's core and tip, carries the yellow outline and the marker,
// and hands its body and tier to the player's spinner when the garage is left.
#pragma once

#include <functional>
#include <vector>

#include "custom/GarageManager.h"
#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/MergeFamily.h"

namespace engine {
class Outline;
class Template;
}  // namespace engine

namespace Zolva {

class FollowWorldTargetOnScreen;
class Game;
class MergeGrid;
class MergeGridCursor;
class MergeGridObject;
class MergeGridObjectMergeable;
class Spinner;

class MergeDemoScript : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeDemoScript)

    static constexpr float kHiddenPlatformY = -7.0f;

    bool isActive = false;
    engine::Ref<FollowWorldTargetOnScreen> uiFollowerBestSpinner;
    engine::Ref<engine::Transform> _platformCylinder;  // under the garage chest; may be empty
    engine::Ref<MergeGrid> _mergeGrid;
    engine::Ref<MergeGridCursor> _mergeGridCursor;
    engine::Event<> onEnter;
    MergeFamily selectedFamily = MergeFamily::SpinnerNeutral;
    engine::Ref<Spinner> _bestSpinner;
    float _platformCylinderBaseLocalY = 0.0f;
    std::vector<engine::Ref<MergeGridObjectMergeable>> _listPossibleMergeables;
    engine::Ref<Spinner> _previousBestSpinner;
    engine::Ref<engine::Outline> _currentBSpinnerOutline;
    bool _refreshBestAfterLoad = false;  // a spinner was added by the grid's load under way
    // The pedestal the best spinner stands on: follows its cell; may be empty.
    engine::Ref<engine::Transform> _bestSpinnerPlatform;
    // A marker bobbing above the best spinner; may be empty.
    engine::Ref<engine::Transform> _bestSpinnerMarker;

    void Reflect(engine::Reflector& r) override;

    // The controller of the scene's garage (GAME.gManager.gManager.merge), or nullptr.
    static MergeDemoScript* Of(const engine::Ref<Game>& game);

    void RefreshBestSpinner();
    void EquipBestSpinner();
    void EnableMergeMode(bool _toggle, GarageManager::Mode previousMode);
    void Feedback_MergeMoveY_ExceptBestSpinner(float targetedLocalY, float duration, std::function<void()> onComplete);
    void EnablePlatformCylinder(bool value);
    Spinner* GetBestSpinner(MergeFamily familyToProcess);

    Spinner* bestSpinner() const { return _bestSpinner.Get(); }
    MergeGrid* mergeGrid() const { return _mergeGrid.Get(); }
    MergeGridCursor* mergeGridCursor() const { return _mergeGridCursor.Get(); }
    // The grid object whose visual is the best spinner, or nullptr.
    MergeGridObject* bestObject() const;

    // Each frame: the merge candidates lean toward the held object.
    void Update() override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnEndOfFrame() override;

private:
    void _OnAddObject(MergeGridObject* added);
    void _OnPlayerEquip(const engine::Template& part);
    void _UpdateBestSpinner(Spinner* candidate);
    void _SetBestSpinner(Spinner* newBest);
    void _FindPossibleMergeables(MergeGridObject* picked);
    void _ResetPossibleMergeables();
    void _LeanPossibleMergeables();
    Spinner* _PlayerSpinner() const;
    void _PlaceBestMarks();
    void _EquipPart(Spinner& spinner, engine::GameObject& part);
};

}  // namespace Zolva
