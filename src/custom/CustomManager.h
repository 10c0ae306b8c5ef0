// The garage's customisation view: opens and closes the customisation window and makes the
// customisation cameras live (the whole best spinner, or a close-up of its core, body or tip),
// which the camera rig blends between.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Zolva {

class GameManager;
class GarageManager;
class MergeDemoScript;

class CustomManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(CustomManager)

    // The spinner size (metres, the larger of its width and its height) that the cameras'
    // authored offsets frame; a bigger best spinner is seen from proportionally further away.
    float framedSize = 1.0f;

    void Reflect(engine::Reflector& r) override;

    GameManager* gameManager() const;
    GarageManager* garageManager() const;
    MergeDemoScript* mergeManager() const;

    // Shows the window over the best spinner, seen whole.
    void OnCustomStart();
    // Hides the window; no close-up stays live behind the next view.
    void OnCustomEnd();
    // The camera of `partType` (None: the whole spinner) becomes the live one.
    void SetCamera(SpinnerPartType partType);

    // The camera of a part type, or nullptr (logged when the rig lacks it).
    engine::VirtualCamera* _GetCam(SpinnerPartType partType);
    void _LowerAllCamPriorities_Custom();
    void _UpdateAllCamLookAt();
    void _SetupCamLookAt(SpinnerPartType partType);

    // The vertices of the shown meshes under `root` as an upright cylinder around `root`'s
    // vertical axis, so a spin does not change it: world radius and heights.
    struct Cylinder {
        float radius = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        // The size framedSize measures: the larger of the width and the height.
        float size() const;
    };
    static std::optional<Cylinder> MeshCylinder(const engine::Transform& root);

protected:
    // The customisation cameras that follow nothing follow this object, which OnCustomStart moves
    // to the best spinner, so their authored offsets frame it wherever it stands.
    void Start() override;

private:
    // A camera's offsets as authored, kept so each visit scales them afresh.
    struct Framing {
        glm::vec3 followOffset{0.0f};
        glm::vec3 lookAtOffset{0.0f};
        bool known = false;
    };
    // The customisation cameras' framings, indexed by part type + 1 (None first).
    std::array<Framing, 4> _framings;

    void _FitCamerasTo(const engine::Transform& spinner);
};

}  // namespace Zolva
