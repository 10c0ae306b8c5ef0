// The scene's camera set-up as content builds it: "Cameras" with Cam, CameraShake and CombatCam,
// the rendering camera with its brain, a virtual camera per mode, the part close-ups, the
// takedown camera and the combat target group. Scene priorities are distinct so a test sees
// which ones the code changed.
#pragma once

#include <string>

#include "combat/Cam.h"
#include "combat/CameraShake.h"
#include "combat/CombatCam.h"
#include "engine/camerarig/CameraBrain.h"
#include "support/SceneFixture.h"

namespace camera_test {

class CameraFixture : public testing_support::SceneFixture {
protected:
    CameraFixture() {
        ClearRegistry();
        engine::GameObject& root = Make("Cameras");
        root.SetActive(false);
        cam = &root.AddComponent<Zolva::Cam>();
        shake = &root.AddComponent<Zolva::CameraShake>();
        combatCam = &root.AddComponent<Zolva::CombatCam>();
        engine::GameObject& main = Make("Main Camera", &root);
        cam->zolvaCamera = &main.AddComponent<engine::Camera>();
        main.AddComponent<engine::CameraBrain>();
        cam->virtualCam_Merge = &Vcam(root, "Merge", 2);
        cam->virtualCam_Combat = &Vcam(root, "Combat", 3);
        cam->virtualCam_Combat_TargetGroup = &Vcam(root, "CombatGroup", 4);
        cam->virtualCam_Custom = &Vcam(root, "Custom", 5);
        cam->virtualCam_Custom_Core = &Vcam(root, "CustomCore", 6);
        cam->virtualCam_Custom_Body = &Vcam(root, "CustomBody", 7);
        cam->virtualCam_Custom_Tip = &Vcam(root, "CustomTip", 8);
        cam->targetGroupCombat = &Make("TargetGroupCombat", &root).AddComponent<engine::TargetGroup>();
        takedown = &Vcam(root, "Takedown", 0);
        combatCam->combatVirtualCam = cam->virtualCam_Combat;
        combatCam->takedownVirtualCam = takedown;
        playerTarget = &Make("PlayerTarget").transform();
        combatCam->playerTarget = playerTarget;
        root.SetActive(true);
    }
    ~CameraFixture() override { ClearRegistry(); }

    static void ClearRegistry() {
        Zolva::ZolvaBehaviour::CAM = nullptr;
        Zolva::ZolvaBehaviour::GAME = nullptr;
        Zolva::ZolvaBehaviour::PLAYER = nullptr;
    }

    engine::VirtualCamera& Vcam(engine::GameObject& root, const std::string& name, int priority) {
        auto& v = Make(name, &root).AddComponent<engine::VirtualCamera>();
        v.priority = priority;
        return v;
    }

    // An object whose hooks never run: content a test needs only as data.
    template <class T>
    T& Dormant(const std::string& name) {
        engine::GameObject& o = Make(name);
        o.SetActive(false);
        return o.AddComponent<T>();
    }

    // The live virtual camera after the rig's next pass.
    engine::VirtualCamera* Live() {
        Frames(1);
        return engine.cameraRig.LiveCamera();
    }

    Zolva::Cam* cam = nullptr;
    Zolva::CameraShake* shake = nullptr;
    Zolva::CombatCam* combatCam = nullptr;
    engine::VirtualCamera* takedown = nullptr;
    engine::Transform* playerTarget = nullptr;
};

}  // namespace camera_test
