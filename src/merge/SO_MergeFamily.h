// One merge family's record: its tier templates, what its last tier upgrades into, which other
// families it merges with, and the merge rule that answers whether a dragged object may give
// itself to the object it is dropped on.
#pragma once

#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Reflector.h"
#include "merge/MergeFamily.h"

namespace engine {
class Engine;
class Template;
}

namespace Zolva {

class SO_MergeDatas;
class MergeGridObject;

// A set of flags: a value contains IgnoreTier when (value & 1) == 1.
enum class MergeConditions : int { Default = 0, IgnoreTier = 1 };

enum class ResultCanMergeWith : int {
    No = 0,
    Yes = 1,                  // the dragged object may give itself to the target
    No_ButYourTargetCan = 2,  // the target may give itself to the dragged object instead
};

bool HasIgnoreTier(MergeConditions conditions);
const char* ToString(ResultCanMergeWith result);

struct FamilyMergeCondition {
    MergeFamily family = MergeFamily::None;
    MergeConditions conditions = MergeConditions::Default;

    void Reflect(engine::Reflector& r) {
        r("family", family);
        r("conditions", conditions);
    }
};

class SO_MergeFamily : public engine::DataAsset {
    ENGINE_DATA_ASSET(SO_MergeFamily)

public:
    MergeFamily mergeFamilyType = MergeFamily::None;
    engine::AssetRef<engine::Template> _templateBaseObject;  // may be empty: the merge data's default is used
    MergeConditions selfMergeConditions = MergeConditions::Default;
    // Entry i is the visual of tier i; tiers start at 0.
    std::vector<engine::AssetRef<engine::Template>> listTemplateTier;
    bool hasNextFamily = false;
    MergeFamily nextFamily = MergeFamily::None;  // its tier 0 is what a last-tier merge gives
    bool _needSpecificObjectToUpgradeFamily = false;
    MergeFamily _specificObjectFamily = MergeFamily::None;
    int _specificObjectTier = 0;
    std::vector<FamilyMergeCondition> _listAdditionalFamiliesYouCanMergeWith;
    // The merge data this record belongs to (set when the merge data is loaded); family lookups
    // of the rule go through it.
    engine::Ref<SO_MergeDatas> _mergeDatas;

    void Reflect(engine::Reflector& r) override;

    // The template of `tier`, or nullptr outside the list or for an empty entry.
    engine::Template* GetTier(int tier) const;
    bool DoesTierExist(int tier) const { return GetTier(tier) != nullptr; }
    // The object template of this family: its own, or the merge data's default.
    engine::Template* GetTemplateBaseObject() const;
    // A new object of this family at `tier` with its visual, under no parent; nullptr (logged)
    // when the template is missing or is not a grid object.
    MergeGridObject* CreateObject(engine::Engine& engine, int tier) const;
    int TierCount() const { return static_cast<int>(listTemplateTier.size()); }

    // The merge rule, asked on the record of the dragged object's family (own tier a) about a
    // target of family `yourTargetFamily` and tier b.
    ResultCanMergeWith CanMergeWith(int yourOwnTier, MergeFamily yourTargetFamily, int yourTargetTier,
                                    bool hasCheckedTargetFamily) const;
    bool CanMergeWithFamily(MergeFamily familyYouTryToMergeWith) const;
    bool _CheckMergeConditions(MergeConditions conditions, int yourOwnTier,
                               const SO_MergeFamily& yourTargetFamilySO, int yourTargetTier) const;
    bool _CheckMergeUpgradeFamily(int yourOwnTier, const SO_MergeFamily& yourTargetFamilySO,
                                  int yourTargetTier) const;

private:
    // GetFamily_Static through the owning merge data; nullptr (logged there) when there is none.
    const SO_MergeFamily* _Family(MergeFamily family) const;
};

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::MergeConditions> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::ResultCanMergeWith> {
    static const EnumInfo* Get();
};
