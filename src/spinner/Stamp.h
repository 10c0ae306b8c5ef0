// The elimination stamp of the end-of-fight board: at its first frame it turns to a random angle
// and pops (2 -> 0.8 -> 1.2 -> 1), played at real-time speed while the game is slowed down.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Tween;
}

namespace Zolva {

class Stamp : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Stamp)

    engine::Ref<engine::Tween> tween;  // the running pop; empty once it has finished

    // The pop's three steps on `target`, each lasting its seconds × `timeScale` (scaled time).
    static engine::Tween& PlayPop(engine::TweenManager& tweens, engine::Transform& target, float timeScale);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Zolva
