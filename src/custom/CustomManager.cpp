/*
 * Frames the best spinner through four virtual cameras, one for the whole and one each for core,
 * body and tip, and makes one live by lowering the others and then raising its priority. Start
 * records the authored offsets; opening the view moves this object to the best spinner, picks the
 * whole-spinner camera, then scales the recorded offsets and aims the cameras. The best spinner is
 * looked up afresh through the game manager, garage and merge controller, and a missing link
 * yields a null that callers check.
 */
#include "custom/CustomManager.h"

#include <algorithm>

#include "combat/Cam.h"
#include "custom/GarageManager.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "merge/MergeDemoScript.h"
#include "spinner/Spinner.h"
#include "util/ZolvaEnumExtensions.h"

namespace Zolva {

namespace {

// The passes that record, lower and scale the cameras walk this list, so a part type left out of
// it would keep its priority and its authored offsets.
constexpr SpinnerPartType kAllTypes[] = {SpinnerPartType::None, SpinnerPartType::Core, SpinnerPartType::Body,
                                         SpinnerPartType::Tip};

// A spinner far smaller or larger than the framed one still gets a usable view.
constexpr float kMinFitScale = 0.5f;
constexpr float kMaxFitScale = 4.0f;

// Shifts the enum so that None lands on 0, Core on 1, Body on 2 and Tip on 3. The result must stay
// below the four entries of _framings.
size_t IndexOf(SpinnerPartType type) {
    return static_cast<size_t>(static_cast<int>(type) + 1);
}

}  // namespace

void CustomManager::Reflect(engine::Reflector& r) {
    r("framedSize", framedSize);
}

GameManager* CustomManager::gameManager() const {
    return GAME != nullptr ? GAME->gManager.Get() : nullptr;
}

GarageManager* CustomManager::garageManager() const {
    GameManager* manager = gameManager();
    return manager ? manager->gManager.Get() : nullptr;
}

MergeDemoScript* CustomManager::mergeManager() const {
    GarageManager* garage = garageManager();
    return garage ? garage->merge.Get() : nullptr;
}

void CustomManager::Start() {
    // Without a camera rig no framing becomes known, and _FitCamerasTo later leaves the offsets
    // alone.
    if (CAM == nullptr) return;
    for (SpinnerPartType type : kAllTypes) {
        engine::VirtualCamera* cam = _GetCam(type);
        if (!cam) continue;
        if (cam->follow == nullptr) cam->follow = &transform();
        // Copied before any scaling. Scaling the live offsets instead would compound: two visits
        // at scale 2 would push a camera four times as far away.
        _framings[IndexOf(type)] = {cam->followOffset, cam->lookAtOffset, true};
    }
}

void CustomManager::OnCustomStart() {
    if (GAME != nullptr && GAME->menuHome != nullptr && GAME->menuHome->window_Custom != nullptr)
        GAME->menuHome->window_Custom->SetActive(true);
    MergeDemoScript* merge = mergeManager();
    // The cameras that follow this object take their position from it. With no best spinner it
    // stays where it last stood.
    if (Spinner* best = merge ? merge->bestSpinner() : nullptr)
        transform().SetPosition(best->transform().position());
    SetCamera(SpinnerPartType::None);
    _UpdateAllCamLookAt();
}

void CustomManager::OnCustomEnd() {
    if (GAME != nullptr && GAME->menuHome != nullptr && GAME->menuHome->window_Custom != nullptr)
        GAME->menuHome->window_Custom->SetActive(false);
    _LowerAllCamPriorities_Custom();
}

void CustomManager::SetCamera(SpinnerPartType partType) {
    // Both groups are lowered before the chosen camera is raised; raising it first would let the
    // second pass lower it again.
    if (CAM != nullptr) CAM->LowerAllCamPriorities_GameMode();
    _LowerAllCamPriorities_Custom();
    if (engine::VirtualCamera* cam = _GetCam(partType)) cam->priority = Cam::kLivePriority;
}

// Without a rig the pointer stays null for each type, so a pass over kAllTypes then logs four
// errors.
engine::VirtualCamera* CustomManager::_GetCam(SpinnerPartType partType) {
    engine::VirtualCamera* cam = nullptr;
    if (CAM != nullptr) {
        switch (partType) {
            case SpinnerPartType::None:
                cam = CAM->virtualCam_Custom.Get();
                break;
            case SpinnerPartType::Core:
                cam = CAM->virtualCam_Custom_Core.Get();
                break;
            case SpinnerPartType::Body:
                cam = CAM->virtualCam_Custom_Body.Get();
                break;
            case SpinnerPartType::Tip:
                cam = CAM->virtualCam_Custom_Tip.Get();
                break;
        }
    }
    if (!cam) GetLog().Error("Cant find cam of type " + EnumText(partType));
    return cam;
}

void CustomManager::_LowerAllCamPriorities_Custom() {
    for (SpinnerPartType type : kAllTypes)
        if (engine::VirtualCamera* cam = _GetCam(type)) cam->priority = Cam::kLowPriority;
}

void CustomManager::_UpdateAllCamLookAt() {
    MergeDemoScript* merge = mergeManager();
    Spinner* best = merge ? merge->bestSpinner() : nullptr;
    if (!best) return;
    // The whole-spinner camera aims at the spinner's own transform, the three close-ups at their
    // part's folder.
    _FitCamerasTo(best->transform());
    if (engine::VirtualCamera* cam = _GetCam(SpinnerPartType::None)) cam->lookAt = &best->transform();
    _SetupCamLookAt(SpinnerPartType::Core);
    _SetupCamLookAt(SpinnerPartType::Body);
    _SetupCamLookAt(SpinnerPartType::Tip);
}

void CustomManager::_SetupCamLookAt(SpinnerPartType partType) {
    MergeDemoScript* merge = mergeManager();
    Spinner* best = merge ? merge->bestSpinner() : nullptr;
    engine::VirtualCamera* cam = _GetCam(partType);
    if (!cam || !best) return;
    // An unfilled part ends here, and the camera keeps whatever it looked at before.
    engine::Ref<SStats> part = best->GetPart(partType);
    if (part == nullptr) {
        GetLog().Error("Selected part is null");
        return;
    }
    // The part's folder stands where the part does and outlives it: equipping replaces the part.
    engine::Ref<engine::Transform> folder = best->_GetPartFolderTransform(partType);
    cam->lookAt = folder != nullptr ? folder.Get() : &part->transform();
}

// The authored offsets frame a spinner of framedSize; the best spinner grows with its tier, so
// every offset scales with it and the same view (angle, place on screen) shows it whole.
void CustomManager::_FitCamerasTo(const engine::Transform& spinner) {
    const std::optional<Cylinder> cylinder = MeshCylinder(spinner);
    const float size = cylinder ? cylinder->size() : 0.0f;
    // No visible vertices give size 0. Returning keeps the current offsets, and the framedSize
    // test avoids a division by zero.
    if (size <= 0.0f || framedSize <= 0.0f) return;
    // With framedSize 1, a spinner of size 2.5 gives scale 2.5, so a follow offset of (0, 2, -4)
    // becomes (0, 5, -10). Size 6 is held at 4 and size 0.2 at 0.5.
    const float scale = std::clamp(size / framedSize, kMinFitScale, kMaxFitScale);
    for (SpinnerPartType type : kAllTypes) {
        const Framing& framing = _framings[IndexOf(type)];
        // Asking only for known framings avoids logging an error for a camera that Start did not
        // find.
        engine::VirtualCamera* cam = framing.known ? _GetCam(type) : nullptr;
        if (!cam) continue;
        cam->followOffset = framing.followOffset * scale;
        cam->lookAtOffset = framing.lookAtOffset * scale;
    }
}

float CustomManager::Cylinder::size() const {
    // A radius of 0.75 with heights from 0.2 to 1.0 gives max(1.5, 0.8), so the width decides.
    return std::max(2.0f * radius, top - bottom);
}

// Walks each vertex of the enabled renderers in world space, and returns no cylinder when there is
// none to measure.
std::optional<CustomManager::Cylinder> CustomManager::MeshCylinder(const engine::Transform& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.gameObject().GetComponentsInChildren(renderers);
    const glm::vec3 axis = root.position();
    std::optional<Cylinder> cylinder;
    for (engine::MeshRenderer* renderer : renderers) {
        const std::shared_ptr<const engine::Mesh>& mesh = renderer->mesh();
        if (!mesh || !renderer->enabled()) continue;
        const glm::mat4& model = renderer->transform().localToWorldMatrix();
        for (const glm::vec3& position : mesh->positions) {
            const glm::vec3 world = glm::vec3(model * glm::vec4(position, 1.0f));
            // Height is left out, so this is the distance from the vertical axis: a root at (1, 0,
            // 2) and a vertex at (4, 1, 6) give 5.
            const float radius = glm::length(glm::vec2(world.x - axis.x, world.z - axis.z));
            // The first vertex seeds both heights. Starting from the zero defaults would stretch a
            // spinner standing between 5 and 6 down to 0.
            if (!cylinder) cylinder = Cylinder{radius, world.y, world.y};
            cylinder->radius = std::max(cylinder->radius, radius);
            cylinder->bottom = std::min(cylinder->bottom, world.y);
            cylinder->top = std::max(cylinder->top, world.y);
        }
    }
    return cylinder;
}

}  // namespace Zolva
