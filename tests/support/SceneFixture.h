// A headless engine for tests: fixed 1/60 s frames, log captured and kept off stderr.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/Engine.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : engine(Config()) {
        engine.log.SetStderrEnabled(false);
        engine.log.StartCapture();
    }

    // Quit hooks run while the test's own members are still alive.
    void TearDown() override { engine.Shutdown(); }

    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.headless = true;
        c.seed = 1;
        return c;
    }

    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    void Frames(int n) { engine.RunFrames(n); }

    engine::Engine engine;
};

}  // namespace testing_support
