// The garage's customisation view: opens and closes the customisation window and makes the
// customisation cameras live (the whole best spinner, or a close-up of its core, body or tip),
// which the camera rig blends between.
#pragma once

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace engine {
class VirtualCamera;
}

namespace Zolva {

class GameManager;
class GarageManager;
class MergeDemoScript;

class CustomManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(CustomManager)

    void Reflect(engine::Reflector&) override {}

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

protected:
    // The customisation cameras that follow nothing follow this object, which OnCustomStart moves
    // to the best spinner, so their authored offsets frame it wherever it stands.
    void Start() override;
};

}  // namespace Zolva
