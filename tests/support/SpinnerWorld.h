// A headless engine with the game's types and the real content, plus small arenas made in code
// (flat ground, kill-zone blocks) for spinner and arena tests.
#pragma once

#include <filesystem>
#include <string>

#include "combat/SlopeManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameTypes.h"
#include "spinner/Spinner.h"
#include "support/SceneFixture.h"

namespace testing_support {

class SpinnerWorld : public SceneFixture {
protected:
    SpinnerWorld() {
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
    }

    // A surface manager over a flat "Terrain" slab whose top is at y = 0, `halfSize` each way.
    Zolva::SlopeManager& MakeFlatArena(float halfSize = 20.0f) {
        engine::GameObject& ground = Make("Ground");
        ground.SetLayer(Zolva::SlopeManager::kTerrainLayer);
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.size = {halfSize * 2.0f, 1.0f, halfSize * 2.0f};
        engine::GameObject& arena = Make("Arena");
        auto& surface = arena.AddComponent<Zolva::SlopeManager>();
        engine.physics.SyncTransforms();
        return surface;
    }

    // A kill-zone block of `size` centred at `center`.
    engine::GameObject& MakeKillZone(const glm::vec3& center, const glm::vec3& size, bool trigger = false) {
        engine::GameObject& zone = Make("KillZoneBlock");
        zone.SetLayer(Zolva::SlopeManager::kKillZoneLayer);
        zone.transform().SetPosition(center);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        engine.physics.SyncTransforms();
        return zone;
    }

    engine::GameObject* Instantiate(const std::string& path) {
        auto* t = engine.resources.Load<engine::Template>(path);
        return t ? engine.scene.Instantiate(*t) : nullptr;
    }

    Zolva::Spinner& SpawnSpinner(const std::string& path, const glm::vec3& position) {
        engine::GameObject* object = Instantiate(path);
        EXPECT_NE(object, nullptr) << path;
        object->transform().SetPosition(position);
        return *object->GetComponent<Zolva::Spinner>();
    }

    void TearDown() override {
        Zolva::Spinner::relativeSpeedFlag = nullptr;
        SceneFixture::TearDown();
    }
};

}  // namespace testing_support
