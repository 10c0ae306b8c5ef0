// A headless engine for tween tests: objects by name, frames of exact binary lengths (so that
// linear values come out exact), and a list of the callbacks that ran.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "support/SceneFixture.h"

namespace tween_test {

class TweenFixture : public testing_support::SceneFixture {
protected:
    engine::TweenManager& tweens = engine.tweens;
    std::vector<std::string> events;

    engine::Transform& Obj(const std::string& name = "obj") { return Make(name).transform(); }
    // Frames of 1/4 s (the engine clamps longer ones) until `seconds` have passed.
    void Play(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.25f) engine.Tick(std::min(seconds, 0.25f));
    }
    engine::Tween::Callback Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

}  // namespace tween_test
