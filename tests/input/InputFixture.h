// A headless engine with the UI helpers and one input manager, its single-instance slot cleared
// around every test, and a way to switch the ActiveJoystick flag.
#pragma once

#include "engine/ui/UiFixture.h"
#include "input/InputManager.h"

namespace testing_support {

class InputFixture : public UiFixture {
protected:
    void SetUp() override {
        Zolva::InputManager::Instance = nullptr;
        input = &Make("InputManager").AddComponent<Zolva::InputManager>();
    }
    void TearDown() override {
        UiFixture::TearDown();
        Zolva::InputManager::Instance = nullptr;
    }

    void SetActiveJoystick(bool on) {
        input->activeJoystickFlag = [on] { return on; };
    }

    engine::ScriptedInput& script() { return engine.input.scripted; }

    Zolva::InputManager* input = nullptr;
};

// Vectors compare within a thousandth of a pixel.
template <class V>
::testing::AssertionResult VecNear(const V& actual, const V& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < V::length(); ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            auto failure = ::testing::AssertionFailure() << "got (";
            for (int j = 0; j < V::length(); ++j) failure << (j ? ", " : "") << actual[j];
            failure << "), expected (";
            for (int j = 0; j < V::length(); ++j) failure << (j ? ", " : "") << expected[j];
            return failure << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
