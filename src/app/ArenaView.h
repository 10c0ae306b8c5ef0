// What the bot sees of the arena: its centre and rim, the kill zones of the current map, and
// where a spinner sliding freely will go (the game's own movement model on the bowl's profile),
// so that a dash or a push-back can be judged before it is made.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Zolva {
class Map;
class SlopeManager;
class SpinnerPhysic;
}  // namespace Zolva

namespace app {

class ArenaView {
public:
    // Reads the arena again: the surface, and the kill zones of `map` (either may be null).
    void Refresh(Zolva::Map* map, Zolva::SlopeManager* surface);

    glm::vec3 center() const { return _center; }
    float radius() const { return _radius; }
    // Distance on the ground from `p` to the nearest kill zone (0 inside one); large without any.
    float KillZoneDistance(const glm::vec3& p) const;

    // Slides a spinner with the move stats of `physic` from `from` at `velocity` for up to
    // `seconds`: true when it stays `margin` inside the rim and away from every kill zone.
    bool PathIsSafe(const Zolva::SpinnerPhysic& physic, const glm::vec3& from, const glm::vec3& velocity,
                    float seconds, float margin) const;

private:
    // A kill zone's footprint on the ground: a box turned about the vertical.
    struct KillBox {
        glm::vec3 center{0.0f};
        glm::vec3 axisX{1.0f, 0.0f, 0.0f};
        glm::vec3 axisZ{0.0f, 0.0f, 1.0f};
        float halfX = 0.0f;
        float halfZ = 0.0f;
        float reach = 0.0f;  // from the centre to a corner
    };

    void _CollectKillZones(engine::Transform& t);
    bool _NearKillZone(const glm::vec3& p, float margin) const;
    static glm::vec3 _SurfaceUp(const Zolva::SlopeManager* surface, const glm::vec3& p);
    static float _SurfaceHeight(const Zolva::SlopeManager* surface, float x, float z);

    engine::Ref<Zolva::SlopeManager> _surface;
    std::vector<KillBox> _killBoxes;  // keeps its capacity from one refresh to the next
    // The ground distance from the centre to the nearest kill zone: a point closer to the centre
    // than that, by more than the margin, is near none of them.
    float _clearRadius = 0.0f;
    glm::vec3 _center{0.0f};
    float _radius = 14.0f;
};

}  // namespace app
