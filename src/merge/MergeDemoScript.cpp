/*
 * Keeps one spinner on the merge grid chosen as the best and keeps the player's spinner and the
 * scene in step with that choice. Awake hooks the grid's events and then initialises it; Start
 * hooks the player's equip event and routes touch input to the cursor. Added and merged spinners
 * lead to RefreshBestSpinner, which scans the cells, and a new choice goes through
 * _SetBestSpinner, which exchanges parts with the player and moves the outline. Picking an object
 * up gathers its merge candidates, which lean toward it while merge mode is active and are
 * straightened on release.
 */
#include "merge/MergeDemoScript.h"

#include <algorithm>
#include <cmath>

#include "combat/FollowWorldTargetOnScreen.h"
#include "engine/render/Outline.h"
#include "engine/scene/Template.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "framework/Player.h"
#include "input/InputManager.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridCursor.h"
#include "merge/MergeGridSlot.h"
#include "merge/SpinnerMergeable.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {
constexpr glm::vec4 kOutlineYellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};
constexpr float kOutlineWidth = 5.0f;
// The bloop that marks the end of a merge, after the product's pop.
constexpr float kBloopDelay = 0.35f;
constexpr float kBloopAmplitude = 0.2f;
constexpr float kBloopDuration = 0.3f;
}  // namespace

void MergeDemoScript::Reflect(engine::Reflector& r) {
    r("isActive", isActive);
    r("uiFollowerBestSpinner", uiFollowerBestSpinner);
    r("_platformCylinder", _platformCylinder);
    r("_mergeGrid", _mergeGrid);
    r("_mergeGridCursor", _mergeGridCursor);
    r("selectedFamily", selectedFamily);
    r("_bestSpinnerPlatform", _bestSpinnerPlatform);
    r("_bestSpinnerMarker", _bestSpinnerMarker);
}

MergeDemoScript* MergeDemoScript::Of(const engine::Ref<Game>& game) {
    if (game == nullptr || game->gManager == nullptr || game->gManager->gManager == nullptr) return nullptr;
    return game->gManager->gManager->merge.Get();
}

void MergeDemoScript::Awake() {
    ZolvaBehaviour::Awake();
    GetLog().Info("InitMerge");
    if (_platformCylinder != nullptr) {
        glm::vec3 p = _platformCylinder->localPosition();
        // The height set in the scene is recorded before the platform is lowered, because
        // EnablePlatformCylinder(true) returns it there. Read afterwards, it would be the hidden
        // height and the platform could not rise.
        _platformCylinderBaseLocalY = p.y;
        _platformCylinder->SetLocalPosition({p.x, kHiddenPlatformY, p.z});
    }
    if (_mergeGrid != nullptr) {
        MergeGrid& grid = *_mergeGrid;
        if (_mergeGridCursor != nullptr) _mergeGridCursor->currentMergeGrid = &grid;
        // The listeners must be in place before grid.Init(), which loads the save and raises
        // onAddObject for restored objects and onLoaded at the end; added later, they would miss
        // those objects and leave them without the merge bloop.
        grid.onAddObject.AddListener(*this, [this](MergeGrid&, MergeGridObject* added) { _OnAddObject(added); });
        // A load chooses the best spinner once, after its last cell: the same choice as after each cell.
        grid.onLoaded.AddListener(*this, [this](MergeGrid&) {
            if (!_refreshBestAfterLoad) return;
            _refreshBestAfterLoad = false;
            RefreshBestSpinner();
        });
        grid.Init();
        // Seeding waits until Init has made the cells. With no stored grid, one neutral spinner
        // goes to column 2, row 2, at tier 1 if AB_StartT1() is true and at tier 0 otherwise.
        if (!grid.HasSave()) {
            const bool startT1 = GAME != nullptr && GAME->AB_StartT1();
            grid.Add(MergeFamily::SpinnerNeutral, startT1 ? 1 : 0, 2, 2);
        }
        grid.onIsDirty.AddListener(*this, [](MergeGrid& g) { g.Save(); });
        grid.onIsDirty.AddListener(*this, [this](MergeGrid& g) {
            if (g.hasObjectsChanged()) RefreshBestSpinner();
        });
    }
    RefreshBestSpinner();
}

// The player's spinner; the player component finds it only on its first frame.
Spinner* MergeDemoScript::_PlayerSpinner() const {
    if (PLAYER == nullptr) return nullptr;
    if (PLAYER->spinner != nullptr) return PLAYER->spinner.Get();
    return PLAYER->GetComponent<Spinner>();
}

void MergeDemoScript::Start() {
    if (Spinner* player = _PlayerSpinner()) {
        player->onEquipPartObject.AddListener(*this, [this](const engine::Template& part) { _OnPlayerEquip(part); });
        // The player's saved parts may have been fitted earlier this frame, before the listener.
        if (Spinner* best = bestSpinner())
            for (SpinnerPartType type : {SpinnerPartType::Core, SpinnerPartType::Tip})
                if (engine::Ref<SStats> part = player->GetPart(type); part != nullptr) _EquipPart(*best, part->gameObject());
    }
    if (_mergeGridCursor == nullptr) return;
    MergeGridCursor& cursor = *_mergeGridCursor;
    if (InputManager::Instance != nullptr) {
        InputManager& input = *InputManager::Instance;
        input.OnInputManagerClick.AddListener(cursor, [&cursor] { cursor.OnClick(); });
        input.OnInputManagerClickHold.AddListener(cursor, [&cursor] { cursor.OnHoldClick(); });
        input.OnInputManagerClickRelease.AddListener(cursor, [&cursor] { cursor.OnReleaseClick(); });
    } else {
        GetLog().Error("MergeDemoScript : no input manager; the garage cannot be touched");
    }
    cursor.onClick.AddListener(*this, [this](MergeGridObject* picked) { _FindPossibleMergeables(picked); });
    cursor.onRelease.AddListener(*this, [this](MergeGridObject*) { _ResetPossibleMergeables(); });
}

// The grid also raises its event with nullptr when Add was given no object, so null has to be
// handled first. Objects other than spinners need neither the bloop nor a new choice.
void MergeDemoScript::_OnAddObject(MergeGridObject* added) {
    if (!added) {
        GetLog().Error("MERGE : addedObject is null wtf");
        return;
    }
    auto* spinnerObject = dynamic_cast<SpinnerMergeable*>(added);
    if (!spinnerObject) return;
    // The end of a merge is marked by a bloop of the product's spinner.
    spinnerObject->onMergeReceive.AddListener(*this, [this](MergeGridObjectMergeable& product, auto&) {
        // The product may be merged again or destroyed before the 0.35 seconds are over, so the
        // callback holds a Ref and tests it anew instead of keeping a plain reference.
        engine::Ref<SpinnerMergeable> made(dynamic_cast<SpinnerMergeable*>(&product));
        InvokeCallback(kBloopDelay, [made] {
            Spinner* s = made != nullptr ? made->spinner() : nullptr;
            if (s && s->body != nullptr) s->Bloop(kBloopAmplitude, kBloopDuration, *s->body);
        });
    });
    engine::GameObject* visual = spinnerObject->visualObject();
    if (!visual || !visual->GetComponentInChildren<Spinner>(true)) return;
    // During a load an added spinner just sets the flag and the onLoaded listener chooses once;
    // outside a load the choice is made at once.
    if (_mergeGrid != nullptr && _mergeGrid->isLoading())
        _refreshBestAfterLoad = true;
    else
        RefreshBestSpinner();
}

// ---- Best spinner ---------------------------------------------------------------------------

MergeGridObject* MergeDemoScript::bestObject() const {
    Spinner* best = bestSpinner();
    if (!best || _mergeGrid == nullptr) return nullptr;
    // The visual's game object is compared with the spinner's own, so the result is nullptr when
    // the best spinner is in no cell. The cells are scanned on each call, and _PlaceBestMarks
    // calls this every frame.
    for (const auto& row : _mergeGrid->list2DSlots().listArrays)
        for (const auto& slot : row.listCells)
            if (slot != nullptr && slot->gridObject() && slot->gridObject()->visualObject() == &best->gameObject())
                return slot->gridObject();
    return nullptr;
}

// Finds the highest tier of the family and, on the way, updates the select-family option of its
// spinners: on for the leader when the family is not the selected one, off for the rest.
// RefreshBestSpinner ignores the result for other families and relies on this side effect.
Spinner* MergeDemoScript::GetBestSpinner(MergeFamily family) {
    if (_mergeGrid == nullptr) {
        GetLog().Error("mergeGrid == null");
        return nullptr;
    }
    const auto& rows = _mergeGrid->list2DSlots();
    if (rows.Count() == 0) {
        GetLog().Warning("no spinner in mergeGrid ");
        return nullptr;
    }
    SpinnerMergeable* best = nullptr;
    for (const auto& row : rows.listArrays) {
        for (const auto& slot : row.listCells) {
            if (slot == nullptr || slot->IsEmpty()) continue;
            auto* object = dynamic_cast<SpinnerMergeable*>(slot->gridObject());
            if (!object || !object->spinner() || object->family() != family) continue;
            // The strict comparison lets the first of equal tiers win. For tiers 2, 4, 4 in scan
            // order, the 2 leads, the first 4 replaces it and turns its option off, and the second
            // 4 has its own option turned off at once.
            if (!best || object->tier() > best->tier()) {
                if (best) best->EnableSelectFamilyOption(false);
                object->EnableSelectFamilyOption(selectedFamily != family);
                best = object;
            } else {
                object->EnableSelectFamilyOption(false);
            }
        }
    }
    if (best) return best->spinner();
    GetLog().Warning(std::string("MergeDemoScript : No BestSpinner, your spinnerGrid might be empty. Family : ") +
                     ToString(family));
    return nullptr;
}

// Lists each family on the grid once, so that a family with several spinners is not scanned
// repeatedly. Other families are scanned just for their select option; the selected family comes
// last, and its result alone can become the best spinner.
void MergeDemoScript::RefreshBestSpinner() {
    std::vector<MergeFamily> families;
    if (_mergeGrid != nullptr) {
        for (const auto& row : _mergeGrid->list2DSlots().listArrays)
            for (const auto& slot : row.listCells) {
                if (slot == nullptr || slot->IsEmpty()) continue;
                MergeFamily f = slot->gridObject()->family();
                if (std::find(families.begin(), families.end(), f) == families.end()) families.push_back(f);
            }
    }
    for (MergeFamily f : families)
        if (f != selectedFamily && f != MergeFamily::MergeLevelUp && f != MergeFamily::FragStorm) GetBestSpinner(f);
    _UpdateBestSpinner(GetBestSpinner(selectedFamily));
}

// A null candidate leaves the current best in place. A replacement needs a higher tier or another
// family: with a best of tier 3, a tier 3 or tier 2 of the same family changes nothing, while a
// tier 1 of a newly selected family takes over.
void MergeDemoScript::_UpdateBestSpinner(Spinner* candidate) {
    Spinner* best = bestSpinner();
    if (!best) {
        _SetBestSpinner(candidate);
        return;
    }
    if (!candidate) return;
    if (candidate->tier > best->tier || candidate->family != best->family) _SetBestSpinner(candidate);
}

// Moves the role to newBest: the old outline goes, the new spinner takes the player's core and
// tip, and the player takes its body and tier in return. Null and the current best are refused, so
// the exchange runs once per actual change.
void MergeDemoScript::_SetBestSpinner(Spinner* newBest) {
    if (!newBest) {
        GetLog().Warning("You are trying to set BestSpinner as null. It was cancelled to avoid potential errors. Juge it yself");
        return;
    }
    if (newBest == bestSpinner()) {
        GetLog().Warning("This is already the bestSpinner");
        return;
    }
    _previousBestSpinner = _bestSpinner;
    if (_currentBSpinnerOutline != nullptr) Destroy(*_currentBSpinnerOutline);
    // Must be stored before EquipBestSpinner runs below, which reads bestSpinner() and, finding
    // none, would start RefreshBestSpinner and come back here.
    _bestSpinner = newBest;
    if (Spinner* player = _PlayerSpinner()) {
        for (SpinnerPartType type : {SpinnerPartType::Core, SpinnerPartType::Tip})
            if (engine::Ref<SStats> part = player->GetPart(type); part != nullptr) _EquipPart(*newBest, part->gameObject());
    }
    _currentBSpinnerOutline = nullptr;
    if (newBest->partBody != nullptr && newBest->partBody->transform().parent()) {
        engine::GameObject& holder = newBest->partBody->transform().parent()->gameObject();
        auto& outline = holder.AddComponent<engine::Outline>();
        outline.outlineColor = kOutlineYellow;
        outline.outlineWidth = kOutlineWidth;
        outline.outlineMode = engine::OutlineMode::OutlineVisible;
        outline.SetEnabled(true);
        _currentBSpinnerOutline = &outline;
    }
    if (uiFollowerBestSpinner != nullptr) uiFollowerBestSpinner->target = &newBest->transform();
    EquipBestSpinner();
}

void MergeDemoScript::EquipBestSpinner() {
    if (bestSpinner() == nullptr) RefreshBestSpinner();
    Spinner* best = bestSpinner();
    if (!best) return;
    // The outline's materials are off while the body serves as the source of the player's copy, so
    // that they do not come along. OnEndOfFrame turns them on again, also when the method returns
    // early below.
    if (_currentBSpinnerOutline != nullptr) _currentBSpinnerOutline->SetMaterialsActive(false);
    Spinner* player = _PlayerSpinner();
    if (!player) {
        GetLog().Warning("MergeDemoScript : EquipBestSpinner has no player spinner");
        return;
    }
    if (best->partBody != nullptr) _EquipPart(*player, best->partBody->gameObject());
    player->tier = best->tier;
}

void MergeDemoScript::_EquipPart(Spinner& spinner, engine::GameObject& part) {
    engine::ObjectTemplate copy(part);
    spinner.Equip(copy);
}

void MergeDemoScript::_OnPlayerEquip(const engine::Template& part) {
    Spinner* best = bestSpinner();
    if (!best) {
        GetLog().Warning("BestSpinner is null");
        return;
    }
    // The player taking the best spinner's own body needs no echo back onto it.
    if (auto* copy = dynamic_cast<const engine::ObjectTemplate*>(&part))
        if (copy->source() && copy->source()->transform().IsChildOf(best->transform())) return;
    best->Equip(part);
}

// ---- Modes and feedback ---------------------------------------------------------------------

void MergeDemoScript::EnableMergeMode(bool toggle, GarageManager::Mode previousMode) {
    const bool wasActive = isActive;
    isActive = toggle;
    engine::Ref<engine::GameObject> window;
    if (GAME != nullptr && GAME->menuHome != nullptr) window = GAME->menuHome->window_Merge;
    if (window != nullptr) {
        // Coming from Custom mode the window switches 0.6 seconds late. It is held by a Ref and
        // tested again, as it may be gone by then.
        if (previousMode == GarageManager::Mode::Custom)
            InvokeCallback(0.6f, [window, toggle] {
                if (window != nullptr) window->SetActive(toggle);
            });
        else
            window->SetActive(toggle);
    }
    if (toggle && !wasActive) onEnter.Invoke();
}

void MergeDemoScript::Feedback_MergeMoveY_ExceptBestSpinner(float y, float duration, std::function<void()> onComplete) {
    if (_mergeGrid == nullptr) return;
    auto& tweens = GetEngine().tweens;
    Spinner* best = bestSpinner();
    for (const auto& row : _mergeGrid->list2DSlots().listArrays) {
        for (const auto& slot : row.listCells) {
            if (slot == nullptr) continue;
            engine::Tween& move = tweens.LocalMoveY(slot->transform(), y, duration);
            // Attached to each cell's tween, so the callback must tolerate one call per cell; with
            // no grid or no cells it is not called.
            if (onComplete) move.OnComplete(onComplete);
            MergeGridObject* object = slot->gridObject();
            // The best spinner gets the opposite height to offset its cell's move: with y at -4
            // the cell goes to local -4 and the spinner to local 4.
            if (best && object && object->visualObject() == &best->gameObject())
                tweens.LocalMoveY(best->transform(), -y, duration);
        }
    }
}

void MergeDemoScript::EnablePlatformCylinder(bool value) {
    if (_platformCylinder == nullptr) return;
    auto& tweens = GetEngine().tweens;
    if (value)
        tweens.LocalMoveY(*_platformCylinder, _platformCylinderBaseLocalY, 0.5f).SetEase(engine::Ease::OutBack);
    else
        tweens.LocalMoveY(*_platformCylinder, kHiddenPlatformY, 0.5f).SetEase(engine::Ease::InQuart);
}

// ---- Merge candidates -----------------------------------------------------------------------

void MergeDemoScript::_FindPossibleMergeables(MergeGridObject* picked) {
    auto* held = dynamic_cast<MergeGridObjectMergeable*>(picked);
    if (!held || _mergeGrid == nullptr) return;
    _listPossibleMergeables.clear();
    for (const auto& row : _mergeGrid->list2DSlots().listArrays)
        for (const auto& slot : row.listCells) {
            auto* other = slot != nullptr ? dynamic_cast<MergeGridObjectMergeable*>(slot->gridObject()) : nullptr;
            if (other && other != held && held->CanMergeWith(*other) != ResultCanMergeWith::No)
                _listPossibleMergeables.emplace_back(other);
        }
}

void MergeDemoScript::_ResetPossibleMergeables() {
    auto& tweens = GetEngine().tweens;
    for (const auto& candidate : _listPossibleMergeables) {
        if (candidate == nullptr) continue;
        MergeGridSlot* slot = candidate->gridSlot();
        glm::vec3 from = slot ? slot->transform().position() : candidate->transform().position();
        tweens.LookAt(candidate->transform(), from + glm::vec3(0.0f, 0.0f, 1.0f), 0.2f);
    }
    _listPossibleMergeables.clear();
}

// Candidates lean toward a point 8 units above the held object. The factor is bounded so that a
// long frame does not tip them past it.
void MergeDemoScript::_LeanPossibleMergeables() {
    MergeGridObject* held = _mergeGridCursor != nullptr ? _mergeGridCursor->currentHoldedObject() : nullptr;
    if (!held) return;
    // The rate is 9 per second: at 60 frames per second the factor is 0.15, so each frame closes
    // 15 percent of the remaining gap; a frame of 0.2 seconds would give 1.8 and is held at 1.
    const float factor = std::min(1.0f, 10.0f * GetTime().deltaTime * 0.9f);
    const glm::vec3 goal = held->transform().position() + glm::vec3(0.0f, 8.0f, 0.0f);
    for (const auto& candidate : _listPossibleMergeables) {
        if (candidate == nullptr) continue;
        engine::Transform& t = candidate->transform();
        const glm::vec3 u = t.up();
        const glm::vec3 d = glm::normalize(goal - t.position());
        t.SetUp(u + factor * (d - u));
    }
}

void MergeDemoScript::Update() {
    if (isActive) _LeanPossibleMergeables();
}

void MergeDemoScript::LateUpdate() {
    _PlaceBestMarks();
}

// The platform stays on the best spinner's cell; the marker bobs over the spinner itself, also
// while it is dragged.
void MergeDemoScript::_PlaceBestMarks() {
    MergeGridObject* best = bestObject();
    MergeGridSlot* slot = best ? best->gridSlot() : nullptr;
    if (_bestSpinnerPlatform != nullptr) {
        _bestSpinnerPlatform->gameObject().SetActive(slot != nullptr);
        if (slot) _bestSpinnerPlatform->SetPosition(slot->transform().position());
    }
    if (_bestSpinnerMarker != nullptr) {
        _bestSpinnerMarker->gameObject().SetActive(best != nullptr);
        // The sine keeps the marker 2.15 to 2.45 units above the object, with a full cycle of
        // about 2.1 seconds.
        const float bob = 0.15f * std::sin(static_cast<float>(GetTime().time) * 3.0f);
        if (best) _bestSpinnerMarker->SetPosition(best->transform().position() + glm::vec3(0.0f, 2.3f + bob, 0.0f));
    }
}

// Finishes what EquipBestSpinner began: outline materials switched off during the frame return
// once the body has been copied. The renderers are gathered anew first, because equipping may have
// changed the spinner's parts.
void MergeDemoScript::OnEndOfFrame() {
    if (_currentBSpinnerOutline == nullptr || _currentBSpinnerOutline->materialsActive()) return;
    _currentBSpinnerOutline->RefreshRenderers();
    _currentBSpinnerOutline->SetMaterialsActive(true);
}

}  // namespace Zolva
