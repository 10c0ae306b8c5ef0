#include "app/StateDump.h"

#include "app/CustomiseView.h"
#include "app/GarageView.h"

#include <climits>
#include <fstream>

#include "app/LevelRunner.h"
#include "combat/Combat.h"
#include "data/SaveNotice.h"
#include "engine/app/Engine.h"
#include "engine/scene/JsonReflector.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "spinner/Spinner.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Zolva::ZolvaBehaviour;

// A key holds an int, a float or a string; reading it as another kind gives the default back,
// so two different defaults tell whether the key holds that kind.
Json StoredValue(engine::PreferenceStore& store, const std::string& key) {
    std::string text = store.GetString(key, "\x01");
    if (text != "\x01" || store.GetString(key, "\x02") != "\x02") return text;
    int i = store.GetInt(key, INT_MIN);
    if (i != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX) return i;
    float f = store.GetFloat(key, -1.0f);
    if (f != -1.0f || store.GetFloat(key, 1.0f) != 1.0f) return engine::ShortestDouble(f);
    return nullptr;
}

Json StoreDump(engine::PreferenceStore& store) {
    Json keys = Json::object();
    for (const std::string& key : store.Keys()) keys[key] = StoredValue(store, key);
    return keys;
}

Json LevelJson(const LevelResult& r) {
    return Json{{"level", r.level},
                {"map", r.map},
                {"result", ToString(r.outcome)},
                {"enemiesDown", r.enemiesDown},
                {"enemies", r.enemies},
                {"gameSeconds", r.gameSeconds},
                {"core", r.core},
                {"tip", r.tip},
                {"bestTier", r.bestTier},
                {"delivered", r.delivered},
                {"merges", r.merges}};
}

// What the combat controller holds of its last fight: state, board, and each enemy still listed.
Json CombatJson(Zolva::Combat& combat) {
    Json enemies = Json::array();
    if (combat._SpinnerFolder != nullptr)
        for (engine::Transform* child : combat._SpinnerFolder->children())
            if (auto* s = child->gameObject().GetComponent<Zolva::Spinner>())
                enemies.push_back(
                    {{"name", child->gameObject().name()}, {"tier", s->tier}, {"state", ToString(s->state)}});
    return Json{{"combatState", ToString(combat.state)},
                {"place", combat.lastBoardPlace},
                {"stamps", combat.lastBoardStamps},
                {"enemySpinners", std::move(enemies)}};
}

// The level being played, else the last one with its result; null before any level.
Json LastFight(const LevelRunner* runner, Zolva::Combat* combat) {
    if (!runner) return nullptr;
    std::optional<LevelResult> ongoing = runner->Ongoing();
    if (!ongoing && runner->results().empty()) return nullptr;
    Json fight = LevelJson(ongoing ? *ongoing : runner->results().back());
    if (ongoing) fight["result"] = "playing";
    if (combat) fight.update(CombatJson(*combat));
    return fight;
}

// What the player was told about the saved progress this session.
Json SaveNoticesJson(engine::Engine& engine) {
    Json told = Json::array();
    std::vector<Zolva::SaveNotice*> notices;
    for (engine::Transform* root : engine.scene.roots()) root->gameObject().GetComponentsInChildren(notices, true);
    for (Zolva::SaveNotice* notice : notices)
        for (const std::string& text : notice->told()) told.push_back(text);
    return told;
}

}  // namespace

Json BuildStateDump(engine::Engine& engine, const LevelRunner* runner) {
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::GameManager* manager = game ? game->gManager.Get() : nullptr;
    Zolva::Combat* combat = manager ? manager->cManager.Get() : nullptr;
    Json dump;
    dump["level"] = StoredLevel();
    dump["state"] = game ? ToString(game->state()) : "None";
    dump["subState"] = manager ? ToString(manager->state) : "None";
    dump["frames"] = engine.time.frameCount;
    dump["gameSeconds"] = engine.time.time;
    dump["store"] = StoreDump(engine.prefs());
    dump["lastFight"] = LastFight(runner, combat);
    dump["garage"] = GarageJson();
    dump["custom"] = CustomiseJson();
    dump["saveNotices"] = SaveNoticesJson(engine);
    Json levels = Json::array();
    if (runner)
        for (const LevelResult& r : runner->results()) levels.push_back(LevelJson(r));
    dump["levels"] = std::move(levels);
    // Where the sound went, and when the first impact was heard (recordings line up with these).
    dump["audio"] = Json{{"device", engine.audio.deviceName()},
                         {"openedAtFrame", engine.audio.openedAtFrame()},
                         {"firstImpactFrame", runner ? runner->firstImpactFrame() : -1},
                         {"firstImpactAudioSeconds", runner ? runner->firstImpactAudioSeconds() : -1.0}};
    return dump;
}

bool WriteStateDump(engine::Engine& engine, const LevelRunner* runner, const std::string& path) {
    std::ofstream out(path);
    // Stored texts may hold bytes that are not UTF-8 (a hand-edited store): replaced, not thrown.
    if (out) out << BuildStateDump(engine, runner).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    // A full disk shows only when the buffered text is written out.
    out.close();
    if (out.fail()) {
        engine.log.Error("StateDump : could not write the state dump to " + path);
        return false;
    }
    return true;
}

}  // namespace app
