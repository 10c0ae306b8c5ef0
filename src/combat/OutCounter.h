// The end-of-fight board: the player's final place (one place image shown among the children of
// positionVisualsFolder) and one elimination stamp per defeated enemy, revealed one by one across
// the stamp row over a given time of real seconds.
#pragma once

#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class CanvasGroup;
class Template;
}  // namespace engine

namespace Zolva {

class OutCounter : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(OutCounter)

    enum class State : int { Idle = 0, Active = 1 };

    engine::Ref<engine::Transform> stampFolder;            // parent of the stamp images
    engine::AssetRef<engine::Template> stampTemplate;      // one stamp image carrying a Stamp
    engine::Ref<engine::CanvasGroup> cg;                   // found on the same object at creation
    int count = 0;                                         // stamps to show
    int step = 0;                                          // stamps shown so far
    float _totalTime = 0.0f;                               // seconds over which the stamps appear
    float _timeStep = 0.0f;                                // seconds between two stamps
    float _timer = 0.0f;                                   // countdown to the next stamp, real seconds
    float sizeX = 500.0f;                                  // width of the stamp row, UI units
    float sizeY = 500.0f;                                  // not read
    engine::Ref<engine::Transform> positionVisualsFolder;  // child i shows place i + 1
    State _state = State::Idle;

    void Reflect(engine::Reflector& r) override;

    // Shows the panel and reveals `_count` stamps over `_time` seconds of real time.
    void DisplayStamps(int _count, float _time);
    // Shows the place image for `position` (1 = first) and hides the others.
    void SetPosition(int position);
    // Group alpha 1 when on, 0 when off.
    void Toggle(bool _on);
    // Removes every stamp.
    void ResetBoard();
    // The stamp's pop on any image, lasting the same real time during slow motion.
    void BounceImageScale(engine::Transform& imgTransform);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void _SpawnStamp();
};

}  // namespace Zolva
