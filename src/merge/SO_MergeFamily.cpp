/*
 * Decides whether a dragged object may merge into a target, and builds objects of a family.
 * CanMergeWith picks the case that applies and leaves the tier comparison to _CheckMergeConditions
 * or _CheckMergeUpgradeFamily. Other families are reached through _mergeDatas, so the merge data
 * must have linked the record before the rule is asked. CreateObject makes the base object, gives
 * it tier and family, and only then attaches the visual.
 */
#include "merge/SO_MergeFamily.h"

#include <algorithm>

#include "engine/scene/Template.h"
#include "engine/app/Engine.h"
#include "merge/MergeGridObject.h"
#include "merge/SO_MergeDatas.h"

namespace Zolva {

bool HasIgnoreTier(MergeConditions conditions) {
    // Tests the bit instead of comparing values, so a combination holding further flags still
    // counts.
    return (static_cast<int>(conditions) & 1) == 1;
}

const char* ToString(ResultCanMergeWith result) {
    switch (result) {
        case ResultCanMergeWith::No:
            return "No";
        case ResultCanMergeWith::Yes:
            return "Yes";
        case ResultCanMergeWith::No_ButYourTargetCan:
            return "No_ButYourTargetCan";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

void SO_MergeFamily::Reflect(engine::Reflector& r) {
    r("mergeFamilyType", mergeFamilyType);
    r("_templateBaseObject", _templateBaseObject);
    r("selfMergeConditions", selfMergeConditions);
    r("listTemplateTier", listTemplateTier);
    r("hasNextFamily", hasNextFamily);
    r("nextFamily", nextFamily);
    r("_needSpecificObjectToUpgradeFamily", _needSpecificObjectToUpgradeFamily);
    r("_specificObjectFamily", _specificObjectFamily);
    r("_specificObjectTier", _specificObjectTier);
    r("_listAdditionalFamiliesYouCanMergeWith", _listAdditionalFamiliesYouCanMergeWith);
}

engine::Template* SO_MergeFamily::GetTier(int tier) const {
    // The range is checked before the cast, since -1 as size_t would become a huge index.
    if (tier < 0 || tier >= TierCount()) return nullptr;
    return listTemplateTier[static_cast<size_t>(tier)].Get();
}

const SO_MergeFamily* SO_MergeFamily::_Family(MergeFamily family) const {
    return _mergeDatas != nullptr ? _mergeDatas->GetFamily(family, true) : nullptr;
}

ResultCanMergeWith SO_MergeFamily::CanMergeWith(int a, MergeFamily g, int b,
                                                bool hasCheckedTargetFamily) const {
    // An unknown family, or a record without merge data, ends as No.
    const SO_MergeFamily* target = _Family(g);
    if (!target) return ResultCanMergeWith::No;
    auto answer = [](bool yes) { return yes ? ResultCanMergeWith::Yes : ResultCanMergeWith::No; };
    // 1. Same family.
    if (g == mergeFamilyType) return answer(_CheckMergeConditions(selfMergeConditions, a, *target, b));
    // 2. The target sits at the last tier of a family that upgrades.
    if (target->hasNextFamily && !target->DoesTierExist(b + 1))
        return answer(_CheckMergeUpgradeFamily(a, *target, b));
    // 3. Not compatible this way round: ask the reverse question once.
    if (!CanMergeWithFamily(g)) {
        // The reverse call passes true, so it can't ask back in turn and the recursion stops after
        // one step. Only a plain Yes from the target counts.
        if (!hasCheckedTargetFamily &&
            target->CanMergeWith(b, mergeFamilyType, a, true) == ResultCanMergeWith::Yes)
            return ResultCanMergeWith::No_ButYourTargetCan;
        return ResultCanMergeWith::No;
    }
    // 4, 5. The conditions listed for that family.
    const auto& list = _listAdditionalFamiliesYouCanMergeWith;
    auto entry =
        std::find_if(list.begin(), list.end(), [g](const FamilyMergeCondition& c) { return c.family == g; });
    // Reached when this family is compatible only as the target's specific upgrade object and the
    // target is not yet at its last tier.
    if (entry == list.end()) return ResultCanMergeWith::No;
    return answer(_CheckMergeConditions(entry->conditions, a, *target, b));
}

bool SO_MergeFamily::CanMergeWithFamily(MergeFamily g) const {
    const SO_MergeFamily* target = _Family(g);
    if (!target) return false;
    if (g == mergeFamilyType) return true;
    // This family is the specific object that upgrades the target's last tier.
    if (target->hasNextFamily && target->_needSpecificObjectToUpgradeFamily &&
        target->_specificObjectFamily == mergeFamilyType)
        return true;
    const auto& list = _listAdditionalFamiliesYouCanMergeWith;
    return std::any_of(list.begin(), list.end(),
                       [g](const FamilyMergeCondition& c) { return c.family == g; });
}

// Example for a family merging with itself, tiers 0 to 3, with a next family and no specific
// object: 3 onto 3 passes in the first branch and 3 onto 2 fails there. 2 onto 3 fails because
// tier 4 doesn't exist, even with IgnoreTier. 1 onto 2 passes only with IgnoreTier, and 1 onto 1
// always passes.
bool SO_MergeFamily::_CheckMergeConditions(MergeConditions conditions, int a, const SO_MergeFamily& target,
                                           int b) const {
    // The dragged object's tier a is the last of an upgrading family (a, not b, as the rule reads).
    if (target.hasNextFamily && !target.DoesTierExist(a + 1)) {
        if (target._needSpecificObjectToUpgradeFamily)
            return _specificObjectFamily == target.mergeFamilyType && _specificObjectTier == b;
        return a == b && mergeFamilyType == target.mergeFamilyType;
    }
    // The target is at a last tier with nothing after it.
    if (!target.DoesTierExist(b + 1)) return false;
    return a == b || HasIgnoreTier(conditions);
}

bool SO_MergeFamily::_CheckMergeUpgradeFamily(int a, const SO_MergeFamily& target, int b) const {
    if (!target.hasNextFamily || target.DoesTierExist(b + 1)) return false;
    // If the target asks for a specific object of tier 2, a dragged object of that family passes
    // at tier 2 and fails at 1 or 3. If it asks for none, only its own family passes, so a call
    // from CanMergeWith, where the families differ, gets No.
    if (target._needSpecificObjectToUpgradeFamily)
        return mergeFamilyType == target._specificObjectFamily && a == target._specificObjectTier;
    return mergeFamilyType == target.mergeFamilyType;
}

engine::Template* SO_MergeFamily::GetTemplateBaseObject() const {
    // The family's own template takes precedence over the shared default.
    if (_templateBaseObject) return _templateBaseObject.Get();
    if (_mergeDatas == nullptr || !_mergeDatas->templateBaseGridObject) return nullptr;
    return _mergeDatas->templateBaseGridObject.Get();
}

MergeGridObject* SO_MergeFamily::CreateObject(engine::Engine& engine, int tier) const {
    engine::Template* base = GetTemplateBaseObject();
    if (!base) {
        engine.log.Error(std::string("SO_MergeFamily : CreateObject has no object template for family ") +
                         ToString(mergeFamilyType));
        return nullptr;
    }
    // Built under an inactive holder so that tier and family are set before the creation hook.
    engine::Scene& scene = engine.scene;
    engine::GameObject& holder = scene.CreateObject("MergeObjectHolder");
    holder.SetActive(false);
    engine::GameObject* made = scene.Instantiate(*base, &holder.transform());
    auto* object = made ? made->GetComponent<MergeGridObject>() : nullptr;
    if (!object) {
        engine.log.Error("SO_MergeFamily : the object template " + base->name() + " has no MergeGridObject");
        // Destroying the holder also takes along whatever was instantiated under it.
        scene.Destroy(holder);
        return nullptr;
    }
    object->SetTier(tier);
    object->SetFamily(mergeFamilyType);
    // Detach before destroying the holder, or the new object would be destroyed with its parent.
    made->transform().SetParent(nullptr, false);
    scene.Destroy(holder);
    // Tier and family must be set by now, because an override such as SpinnerMergeable's copies
    // the family into the visual. A null visual is passed on and the object is still returned.
    object->SetObjectVisual(object->CreateObjectVisual(tier));
    return object;
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::MergeConditions>::Get() {
    // These pairs repeat the enumerators and their values by hand, so a new enumerator needs an
    // entry here too.
    static const EnumInfo info{"MergeConditions", {{"Default", 0}, {"IgnoreTier", 1}}};
    return &info;
}
const engine::EnumInfo* engine::EnumNames<Zolva::ResultCanMergeWith>::Get() {
    static const EnumInfo info{"ResultCanMergeWith", {{"No", 0}, {"Yes", 1}, {"No_ButYourTargetCan", 2}}};
    return &info;
}
