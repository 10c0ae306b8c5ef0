#include "merge/GarageCameraFit.h"

#include <algorithm>
#include <cmath>

#include "combat/Cam.h"
#include "engine/camerarig/Camera.h"
#include "engine/camerarig/VirtualCamera.h"
#include "merge/MergeGrid.h"

namespace Zolva {

void GarageCameraFit::Reflect(engine::Reflector& r) {
    r("mergeGrid", mergeGrid);
    r("pitch", pitch);
    r("bottomFree", bottomFree);
    r("topFree", topFree);
    r("sideMargin", sideMargin);
    r("objectHeight", objectHeight);
}

glm::vec3 GarageCameraFit::FramePosition(float aspect, float fieldOfView) const {
    MergeGrid& grid = *mergeGrid;
    const glm::vec3 o = const_cast<MergeGrid&>(grid).gridParent().position();
    const glm::vec2 step = grid.cellSize() * grid.cellScale();
    const glm::vec2 half = step * 0.5f;
    const glm::vec2 far = glm::vec2(grid.gridSize() - 1) * step;
    const float p = glm::radians(pitch);
    const glm::vec3 forward{0.0f, -std::sin(p), std::cos(p)};
    const glm::vec3 up{0.0f, std::cos(p), std::sin(p)};
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    const glm::vec3 centre = o + glm::vec3(far.x * 0.5f, objectHeight * 0.5f, far.y * 0.5f);
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanX = tanY * aspect;
    const float bandLow = bottomFree * 2.0f - 1.0f, bandHigh = topFree * 2.0f - 1.0f;
    const float xLimit = 1.0f - 2.0f * sideMargin;
    // The corners of the box the grid and its objects fill.
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = o + glm::vec3((i & 1) ? far.x + half.x : -half.x, (i & 2) ? objectHeight : 0.0f,
                                   (i & 4) ? far.y + half.y : -half.y);
    glm::vec3 best = centre - forward * 60.0f;
    float lo = 2.0f, hi = 120.0f;
    for (int iteration = 0; iteration < 30; ++iteration) {
        const float d = 0.5f * (lo + hi);
        float yMin = 1e9f, yMax = -1e9f, xMax = 0.0f;
        for (const glm::vec3& c : corners) {
            const glm::vec3 v = c - (centre - forward * d);
            const float depth = std::max(glm::dot(v, forward), 0.01f);
            xMax = std::max(xMax, std::abs(glm::dot(v, right)) / (depth * tanX));
            const float y = glm::dot(v, up) / (depth * tanY);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
        if (xMax <= xLimit && yMax - yMin <= bandHigh - bandLow) {
            hi = d;
            // Lift the view so that the box's middle sits in the middle of the band.
            const float shift = ((yMin + yMax) - (bandLow + bandHigh)) * 0.5f * d * tanY;
            best = centre - forward * d + up * shift;
        } else {
            lo = d;
        }
    }
    return best;
}

void GarageCameraFit::LateUpdate() {
    if (mergeGrid == nullptr || CAM == nullptr || CAM->virtualCam_Merge == nullptr || CAM->zolvaCamera == nullptr) return;
    engine::VirtualCamera& vcam = *CAM->virtualCam_Merge;
    const float aspect = CAM->zolvaCamera->aspect();
    vcam.transform().SetPosition(FramePosition(aspect, vcam.fieldOfView));
    vcam.transform().SetEulerAngles({pitch, 0.0f, 0.0f});
}

}  // namespace Zolva
