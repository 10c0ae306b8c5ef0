// Spinner: its parts (queries, Equip, the saved parts of the player, building from three parts).
#include <glm/geometric.hpp>

#include "data/DataManager.h"
#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"

namespace Zolva {

// Null means either the None type or a slot that has no part yet, so callers must check before
// use.
engine::Ref<SStats> Spinner::GetPart(SpinnerPartType type) const {
    switch (type) {
        case SpinnerPartType::Core:
            return partCore;
        case SpinnerPartType::Body:
            return partBody;
        case SpinnerPartType::Tip:
            return partTip;
        case SpinnerPartType::None:
            break;
    }
    return nullptr;
}

// The null returned for None is what makes Equip turn down a part whose kind it cannot place.
engine::Ref<engine::Transform> Spinner::_GetPartFolderTransform(SpinnerPartType type) const {
    switch (type) {
        case SpinnerPartType::Core:
            return _cFolder;
        case SpinnerPartType::Body:
            return _tFolder;
        case SpinnerPartType::Tip:
            return _bFolder;
        case SpinnerPartType::None:
            break;
    }
    return nullptr;
}

void Spinner::SetPartFolderTransform(SpinnerPartType type, const engine::Ref<engine::Transform>& folder) {
    switch (type) {
        case SpinnerPartType::Core:
            _cFolder = folder;
            break;
        case SpinnerPartType::Body:
            _tFolder = folder;
            break;
        case SpinnerPartType::Tip:
            _bFolder = folder;
            break;
        case SpinnerPartType::None:
            GetLog().Warning("aaa");
            break;
    }
}

// Only swaps the reference. The old part's object and the totals are left alone; Equip destroys
// the one before this call and refreshes the other after it.
void Spinner::SetPartSStats(SpinnerPartType type, const engine::Ref<SStats>& stats) {
    switch (type) {
        case SpinnerPartType::Core:
            partCore = stats;
            break;
        case SpinnerPartType::Body:
            partBody = stats;
            break;
        case SpinnerPartType::Tip:
            partTip = stats;
            break;
        case SpinnerPartType::None:
            break;
    }
}

void Spinner::UpdateStats() {
    if (sStats != nullptr) sStats->GetPartsStats();
}

// Instantiates the part under a holder, reads its kind, then swaps it into the matching folder and
// slot and refreshes the totals. The old part goes only once the new one has a folder.
void Spinner::Equip(const engine::Template& part) {
    engine::Scene& scene = GetEngine().scene;
    // Built under an inactive holder first: the part's kind decides where it goes, and nothing of
    // it wakes up before it is in place.
    engine::GameObject& holder = scene.CreateObject("EquipHolder");
    holder.SetActive(false);
    engine::GameObject* instance = scene.Instantiate(part, &holder.transform());
    // A failed instantiation also counts as None, so it gets no folder and ends in the same branch
    // as a part of unknown kind.
    SpinnerPartType type = instance ? SStats::GetPartType(*instance) : SpinnerPartType::None;
    engine::Ref<engine::Transform> folder = _GetPartFolderTransform(type);
    if (folder != nullptr && instance) {
        engine::Ref<SStats> current = GetPart(type);
        if (current != nullptr) Destroy(current->gameObject());
        engine::Transform& t = instance->transform();
        // Moving the part out of the holder is also what keeps it alive, because the holder is
        // destroyed below. A rejected part stays inside and goes with it.
        t.SetParent(folder.Get(), false);
        // The local reset lets the folder alone decide where the part sits, whatever offset, scale
        // or rotation its template carried.
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine::Ref<SStats> stats = instance->GetComponent<SStats>();
        // Becomes null for a body without an STop; Impact checks for that and skips the hit
        // callback.
        if (type == SpinnerPartType::Body) _bodyBehavior = instance->GetComponent<STop>();
        if (type == SpinnerPartType::Core) {
            if (SCore* c = instance->GetComponent<SCore>()) c->spinner = this;
        }
        // A part with an empty power list is still equipped, but is neither saved nor announced.
        // Only the player's choice is saved, and LoadSave reads it back through the same data
        // manager.
        if (stats != nullptr && !stats->powerList.empty()) {
            if (isPlayer && DATAMANAGER != nullptr) DATAMANAGER->SetLastEquipedPart(type, stats->GetPower());
            onEquipPartPower.Invoke(type, stats->GetPower());
        }
        SetPartSStats(type, stats);
        // Comes after the slot is set, so the totals are refreshed with the new part already in
        // place.
        UpdateStats();
        if (type == SpinnerPartType::Tip) {
            // This t is the tip's SBase and hides the Transform t above. Changing a tip also
            // changes how the spinner moves, so its move stats are copied to the physics here.
            if (SBase* t = instance->GetComponent<SBase>()) {
                t->spinner = this;
                spinnerPhysic.GetMoveStatsFromTip(*t);
            }
        }
    } else {
        // The current part is kept.
        GetLog().Warning(" SpinnerEquip : no folder");
    }
    SetPartFolderTransform(type, folder);
    Destroy(holder);
    onEquipPartObject.Invoke(part);
}

// Restores the saved core and tip through Equip, so they go through the same placement, totals and
// events as a newly chosen part. The body is not among the slots restored.
void Spinner::LoadSave() {
    if (DATAMANAGER == nullptr) {
        GetLog().Warning("Spinner : LoadSave has no data manager");
        return;
    }
    for (SpinnerPartType type : {SpinnerPartType::Core, SpinnerPartType::Tip}) {
        SStats::Power power = DATAMANAGER->GetLastEquipedPart(type);
        // No saved power for this slot: the part it holds now stays.
        if (power == SStats::Power::None) continue;
        const PowerData* data = DATAMANAGER->GetPowerData(power);
        if (!data || !data->part) {
            GetLog().Error("Spinner : LoadSave found no part template for the saved power " +
                           std::to_string(static_cast<int>(power)));
            // Skips just this slot, so a bad core entry does not keep the tip from loading.
            continue;
        }
        Equip(*data->part.Get());
    }
}

// Equips the body as a real part, while the tip template only lends its move stats to the physics
// and is not put into the tip slot.
void Spinner::BuildSpinner(const engine::Template& bodyPart, const engine::Template&,
                           const engine::Template& tipPart) {
    transform().SetEulerAngles(glm::vec3(0.0f));
    Equip(bodyPart);
    // The tip's move stats, read from an unwoken copy of the template.
    engine::Scene& scene = GetEngine().scene;
    engine::GameObject& holder = scene.CreateObject("TipStatsHolder");
    holder.SetActive(false);
    engine::GameObject* copy = scene.Instantiate(tipPart, &holder.transform());
    // The copy lives only until the holder is destroyed at the end, so its stats have to be read
    // before that and no pointer to it may be kept.
    SBase* t = copy ? copy->GetComponent<SBase>() : nullptr;
    if (t)
        spinnerPhysic.GetMoveStatsFromTip(*t);
    else
        GetLog().Error("Spinner : BuildSpinner was given a tip template without SBase (" + tipPart.name() +
                       ")");
    Destroy(holder);
}

}  // namespace Zolva
