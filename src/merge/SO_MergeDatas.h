// The merge data ("MergeDatas"): every family record, the default grid object and bubble
// templates, the family lookup and the product rule (what a merge into an object gives).
#pragma once

#include <optional>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetRef.h"
#include "merge/SO_MergeFamily.h"

namespace engine {
class Engine;
class Log;
class Resources;
class Template;
}  // namespace engine

namespace Zolva {

// A family and tier, as a merge produces them.
struct MergeProduct {
    MergeFamily family = MergeFamily::None;
    int tier = 0;
    friend bool operator==(const MergeProduct&, const MergeProduct&) = default;
};

class MergeGridObject;

class SO_MergeDatas : public engine::DataAsset {
    ENGINE_DATA_ASSET(SO_MergeDatas)

public:
    static constexpr const char* kPath = "MergeDatas";

    std::vector<engine::AssetRef<SO_MergeFamily>> listMergeFamillies;
    engine::AssetRef<engine::Template> templateBaseGridObject;
    engine::AssetRef<engine::Template> templateBubble;

    // The single merge data, loaded from "MergeDatas" on first use and again when the cached
    // one is gone or belongs to another engine; nullptr (logged) when the asset is missing.
    static SO_MergeDatas* Instance(engine::Engine& engine);
    // Makes merge data built in code the instance for `engine` (samples, tests, benchmarks).
    static void Use(engine::Engine& engine, SO_MergeDatas& data);
    static engine::Ref<SO_MergeDatas> _instance;

    void Reflect(engine::Reflector& r) override;
    // Links every record to this merge data.
    void OnLoaded() override;

    // The first record of that family; nullptr when there is none (logged when `logError`).
    SO_MergeFamily* GetFamily(MergeFamily mergeFamillyType, bool logError) const;
    static SO_MergeFamily* GetFamily_Static(engine::Engine& engine, MergeFamily family, bool logError);

    // What a merge gives to the receiving object of `family` at `tier`: the next tier, or tier
    // 0 of the next family after an upgrading last tier. Nothing when that family or tier has
    // no template (the factory would build nothing).
    std::optional<MergeProduct> GetMergeProduct(MergeFamily family, int tier) const;

    // A new grid object of that family and tier, with its visual, under no parent; nullptr when
    // the family has no record or no such tier.
    static MergeGridObject* CreateGridObject(engine::Engine& engine, MergeFamily family, int tier);
    // A new bubble holding that family and tier in visual-only form; nullptr when there is no
    // bubble template or no visual for that tier.
    static MergeGridObject* CreateBubbleObject(engine::Engine& engine, MergeFamily family, int tier);

    // Where lookups report errors (set by Instance; code-built data sets it itself).
    void SetLog(engine::Log* log) { _log = log; }

private:
    engine::Log* _log = nullptr;
    const engine::Resources* _loadedBy = nullptr;
};

}  // namespace Zolva
