// A small yard to try the turret merge: fills its slots with their starting turrets and binds the
// turret cursor to the drag gesture (press starts a drag, release ends it). Loaded with
// `--scene TurretYard`.
#pragma once

#include <vector>

#include "engine/resources/AssetRef.h"
#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
struct PanGestureState;
}  // namespace engine

namespace Zolva {

class MergeCursor;
class TurretSlot;

struct TurretPlacement {
    engine::Ref<TurretSlot> slot;
    engine::AssetRef<engine::Template> turret;  // may be empty: the slot starts free

    void Reflect(engine::Reflector& r) {
        r("slot", slot);
        r("turret", turret);
    }
};

class TurretYard : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(TurretYard)

    engine::Ref<MergeCursor> cursor;
    std::vector<TurretPlacement> placements;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void _OnPan(const engine::PanGestureState& state);
};

}  // namespace Zolva
