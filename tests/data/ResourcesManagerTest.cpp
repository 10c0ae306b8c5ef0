// Map choice by level, the map cache, deferred unloading, the sound loader's dictionaries and
// the resource-load log category.
#include <gmock/gmock.h>

#include <set>

#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "data/SoundResourcesManager.h"
#include "services/ZolvaManager.h"
#include "support/SceneFixture.h"

namespace {

using Zolva::DataManager;
using Zolva::ResourcesManager;

// Runs the loaders against a fixture content folder. The constructor builds a DataManager and a
// ResourcesManager set up for ten maps, and the map tests then steer GetMap through the LEVEL1
// preference and the map the loader remembers. The remaining tests count cached assets across a
// frame, look up loaded clips by name and count log lines.
class ResourcesManagerTest : public testing_support::SceneFixture {
protected:
    ResourcesManagerTest() {
        engine.resources.SetContentRoot(std::string(SPINFORGE_SOURCE_DIR) + "/tests/fixtures/content_ok");
        Make("Data").AddComponent<DataManager>();
        // Fields are set before the creation hook, as content would.
        engine::GameObject& holder = Make("Resources");
        // AddComponent on an active object would run the hook at once, before the two fields below
        // are set.
        holder.SetActive(false);
        loader = &holder.AddComponent<ResourcesManager>();
        loader->numberMaps = 10;
        loader->ignoreFirstMapRandom = 3;
        holder.SetActive(true);
    }

    int MapNumberAtLevel(int level) {
        engine.prefs().SetInt("LEVEL1", level);
        // While a last map is remembered, GetMap returns it again whatever was drawn, so it must
        // be cleared to force a new choice.
        loader->SetMapLast(nullptr);  // as after a win
        engine::Template* map = loader->GetMap();
        // Skips the three characters before the number in the map's name; -1 stands for no map at
        // all.
        return map ? std::stoi(map->name().substr(3)) : -1;
    }

    ResourcesManager* loader = nullptr;
};

TEST_F(ResourcesManagerTest, LevelsOneToTenUseTheMapsInOrder) {
    // Levels count from 1 and maps from 0, so level 10 gets map 9, the last of the ten.
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(MapNumberAtLevel(level), level - 1) << level;
}

TEST_F(ResourcesManagerTest, PastTheLastMapEveryNewLevelDrawsOneButNeverTheFirstOnes) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(MapNumberAtLevel(11 + i % 7));
    EXPECT_EQ(*seen.begin(), 3);
    EXPECT_EQ(*seen.rbegin(), 9);
    // Maps 3 to 9 are seven numbers, so a size of 7 between those two ends means none was left
    // out.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(ResourcesManagerTest, ALostLevelReplaysTheSameMapLoadedOnce) {
    engine.prefs().SetInt("LEVEL1", 12);
    engine::Template* first = loader->GetMap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->GetMap(), first);
    EXPECT_EQ(loader->_GetMap(std::stoi(first->name().substr(3))), first) << "cached, not loaded again";
}

TEST_F(ResourcesManagerTest, UnloadWaitsForTheNextFrame) {
    Frames(1);
    // The result is not kept, which leaves an asset in the cache that the unload can drop.
    engine.resources.Load<engine::Template>("Things/Crate");
    size_t cached = engine.resources.cachedCount();
    for (int i = 0; i < 3; ++i) loader->UnloadUnusedAssets();
    EXPECT_EQ(engine.resources.cachedCount(), cached);
    Frames(1);
    EXPECT_LT(engine.resources.cachedCount(), cached);
}

TEST_F(ResourcesManagerTest, SoundLoaderFillsItsDictionariesByClipName) {
    auto& sounds = Make("Sounds").AddComponent<Zolva::SoundResourcesManager>();
    ASSERT_EQ(sounds.effects.size(), 2u);
    ASSERT_NE(sounds.effects["Hit"], nullptr);
    EXPECT_EQ(sounds.effects["Hit"]->frequency, 22050);
    EXPECT_NEAR(sounds.effects["Hit"]->length(), 0.05f, 1e-3f);
    EXPECT_TRUE(sounds.musics.empty());
}

TEST_F(ResourcesManagerTest, LoadLinesFollowTheLogCategory) {
    Zolva::GameUtils::ZolvaConfig config;
    auto& hub = Make("Hub").AddComponent<Zolva::GameUtils::ZolvaManager>();
    hub.zolvaConfig = engine::AssetRef<Zolva::GameUtils::ZolvaConfig>(&config);
    for (int logs : {0, 1}) {
        config.activeLogs = logs;
        engine.log.ClearCapture();
        Make("Sounds").AddComponent<Zolva::SoundResourcesManager>();
        // The switch doubles as the expected count: 0 means no line, 1 means this line once and
        // two lines in all with the prefix.
        EXPECT_EQ(engine.log.Count("[GameUtils - Ressource Loader] [Sounds/Effects] : 2 AudioClip load !"), logs);
        EXPECT_EQ(engine.log.Count("[GameUtils - Ressource Loader] "), logs * 2);
    }
}

}  // namespace
