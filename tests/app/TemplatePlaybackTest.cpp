// Every shipped template builds from its recording (its second build and later) as the very tree
// its JSON builds: the same objects, placement, fields and references.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/resources/JsonTemplate.h"
#include "engine/scene/TreeJson.h"
#include "framework/GameTypes.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace {

class TemplatePlaybackTest : public testing_support::SceneFixture {
protected:
    TemplatePlaybackTest() {
        testing_support::ClearGameSlots();
        Zolva::RegisterGameTypes(engine);
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
    }
    ~TemplatePlaybackTest() override { testing_support::ClearGameSlots(); }

    // Built under an inactive holder, so that no hook changes a field before it is written out.
    std::string BuildAndDump(const engine::Template& t, engine::GameObject& holder) {
        engine::GameObject* root = engine.scene.Instantiate(t, &holder.transform());
        return root ? engine::WriteTree(*root).dump() : std::string("no tree");
    }
};

TEST_F(TemplatePlaybackTest, EveryTemplatePlaysBackAsItsJsonBuildsIt) {
    engine::GameObject& holder = Make("holder");
    holder.SetActive(false);
    for (const std::string& path : engine.resources.List("", {".json"})) {
        const auto* t = dynamic_cast<const engine::JsonTemplate*>(engine.resources.Load<engine::Template>(path));
        if (!t) continue;
        SCOPED_TRACE(path);
        std::string read = BuildAndDump(*t, holder);
        if (!t->recording()) continue;  // not recorded: every build reads the JSON
        std::string played = BuildAndDump(*t, holder);
        if (played == read) continue;
        size_t at = std::mismatch(read.begin(), read.end(), played.begin(), played.end()).first - read.begin();
        size_t from = at > 200 ? at - 200 : 0;
        ADD_FAILURE() << "first difference at " << at << ":\n  read:   " << read.substr(from, 300)
                      << "\n  played: " << played.substr(from, 300);
    }
    // The templates the game builds most are recorded.
    for (const char* path : {"Spinners/Enemies/SpinnerEnemy_T0", "Spinners/SpinnerPlayer", "Spinners/SpinnerNeutral_T0"}) {
        const auto* t = dynamic_cast<const engine::JsonTemplate*>(engine.resources.Load<engine::Template>(path));
        ASSERT_NE(t, nullptr) << path;
        EXPECT_NE(t->recording(), nullptr) << path;
    }
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
