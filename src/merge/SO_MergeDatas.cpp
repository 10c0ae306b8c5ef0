/*
 * Finds the shared merge data, answers family lookups and builds grid objects and bubbles from it.
 * The static functions first go through Instance, which loads and caches the asset, while OnLoaded
 * gives each record the link back that its merge rule needs. A request then runs from family
 * lookup to tier check to construction, and a failure at a step ends in nullptr or an empty
 * optional.
 */
#include "merge/SO_MergeDatas.h"

#include "engine/app/Engine.h"
#include "merge/MergeGridObject.h"
#include "spinner/Spinner.h"

namespace Zolva {

engine::Ref<SO_MergeDatas> SO_MergeDatas::_instance;

void SO_MergeDatas::Reflect(engine::Reflector& r) {
    r("listMergeFamillies", listMergeFamillies);
    r("templateBaseGridObject", templateBaseGridObject);
    r("templateBubble", templateBubble);
}

// Without this link a record can't look up other families, and its CanMergeWith answers No to
// everything. Empty list entries are skipped.
void SO_MergeDatas::OnLoaded() {
    for (const auto& family : listMergeFamillies)
        if (family) family->_mergeDatas = this;
}

SO_MergeDatas* SO_MergeDatas::Instance(engine::Engine& engine) {
    // The cached data is reused only for the resources it was loaded by, so a second engine gets
    // its own load.
    if (_instance != nullptr && _instance->_loadedBy == &engine.resources) return _instance.Get();
    SO_MergeDatas* data = engine.resources.Load<SO_MergeDatas>(kPath);
    if (!data) {
        engine.log.Error(std::string("SO_MergeDatas : no merge data asset at ") + kPath);
        return nullptr;
    }
    data->_log = &engine.log;
    data->_loadedBy = &engine.resources;
    data->OnLoaded();
    _instance = data;
    return data;
}

void SO_MergeDatas::Use(engine::Engine& engine, SO_MergeDatas& data) {
    data._log = &engine.log;
    // Marks the data as loaded by this engine, so Instance returns it without loading the asset
    // for as long as it exists.
    data._loadedBy = &engine.resources;
    data.OnLoaded();
    _instance = &data;
}

SO_MergeFamily* SO_MergeDatas::GetFamily(MergeFamily type, bool logError) const {
    // With two records of the same type, the earlier one in the list wins.
    for (const auto& family : listMergeFamillies)
        if (family && family->mergeFamilyType == type) return family.Get();
    if (logError && _log)
        _log->Error(std::string("SO_MergeDatas : Cant find any MergeFamilly of type ") + ToString(type));
    return nullptr;
}

SO_MergeFamily* SO_MergeDatas::GetFamily_Static(engine::Engine& engine, MergeFamily family, bool logError) {
    SO_MergeDatas* data = Instance(engine);
    return data ? data->GetFamily(family, logError) : nullptr;
}

std::optional<MergeProduct> SO_MergeDatas::GetMergeProduct(MergeFamily family, int tier) const {
    const SO_MergeFamily* record = GetFamily(family, true);
    if (!record) return std::nullopt;
    MergeProduct product{family, tier + 1};
    // With tiers 0 to 3 and a next family, tier 3 gives tier 0 of the next family and tier 2 gives
    // tier 3. Without a next family, tier 3 asks for tier 4, which the check below turns into no
    // product.
    if (record->hasNextFamily && !record->DoesTierExist(tier + 1)) product = {record->nextFamily, 0};
    // The product's own record is looked up as the factory would, with its error.
    const SO_MergeFamily* productRecord = product.family == family ? record : GetFamily(product.family, true);
    if (!productRecord || !productRecord->DoesTierExist(product.tier)) return std::nullopt;
    return product;
}

MergeGridObject* SO_MergeDatas::CreateGridObject(engine::Engine& engine, MergeFamily family, int tier) {
    SO_MergeDatas* data = Instance(engine);
    SO_MergeFamily* record = data ? data->GetFamily(family, true) : nullptr;
    if (!record || !record->DoesTierExist(tier)) return nullptr;
    return record->CreateObject(engine, tier);
}

MergeGridObject* SO_MergeDatas::CreateBubbleObject(engine::Engine& engine, MergeFamily family, int tier) {
    SO_MergeDatas* data = Instance(engine);
    if (!data || !data->templateBubble) {
        engine.log.Error("SO_MergeDatas : CreateBubbleObject has no bubble template");
        return nullptr;
    }
    engine::GameObject* made = engine.scene.Instantiate(*data->templateBubble.Get(), nullptr);
    auto* bubble = made ? made->GetComponent<MergeGridObject>() : nullptr;
    if (!bubble) {
        engine.log.Error("SO_MergeDatas : the bubble template has no MergeGridObject");
        // The instance is already in the scene, so each failure from here on has to destroy it.
        if (made) engine.scene.Destroy(*made);
        return nullptr;
    }
    // Tier and family are set before the visual is made, the same order as in
    // SO_MergeFamily::CreateObject.
    bubble->SetTier(tier);
    bubble->SetFamily(family);
    engine::GameObject* visual = bubble->CreateObjectVisual(tier);
    if (!visual) {
        engine.scene.Destroy(*made);
        return nullptr;
    }
    // The bubble shows its content without letting it fight.
    if (auto* spinner = visual->GetComponent<Spinner>()) spinner->SetDisplayMode(true);
    bubble->SetObjectVisual(visual);
    return bubble;
}

}  // namespace Zolva
