/*
 * Places the merge camera so that the grid fits the screen space the UI leaves free. LateUpdate
 * gathers obstacle rectangles, grid layout and camera settings into _inputs, and searches again
 * when they differ from _framedInputs. _Frame takes the candidates of FreeRegions, lets FrameIn
 * find a distance for each, and keeps the shortest. Start has to resolve the keepClear paths
 * first, since LateUpdate reads only the resulting references. A distance of zero means no
 * framing, and the camera is then left alone.
 */
#include "merge/GarageCameraFit.h"

#include <algorithm>
#include <cmath>

#include "combat/Cam.h"
#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "merge/MergeGrid.h"

namespace Zolva {

void GarageCameraFit::Reflect(engine::Reflector& r) {
    r("mergeGrid", mergeGrid);
    r("pitch", pitch);
    r("margin", margin);
    r("objectHeight", objectHeight);
    r("keepClear", keepClear);
}

// Bisects the camera distance along a fixed view direction: a distance at which the projected box
// fits becomes the upper bound, otherwise the lower one. mergeGrid must not be null here;
// LateUpdate checks it first.
GarageCameraFit::Framing GarageCameraFit::FrameIn(const Region& region, float aspect, float fieldOfView) const {
    MergeGrid& grid = *mergeGrid;
    const glm::vec3 o = const_cast<MergeGrid&>(grid).gridParent().position();
    const glm::vec2 step = grid.cellSize() * grid.cellScale();
    const glm::vec2 half = step * 0.5f;
    // The origin counts as the centre of the first cell and far as that of the last, so half
    // reaches the outer edges. Five cells of step 2 give far 8 and a box from -1 to 9.
    const glm::vec2 far = glm::vec2(grid.gridSize() - 1) * step;
    const float p = glm::radians(pitch);
    const glm::vec3 forward{0.0f, -std::sin(p), std::cos(p)};
    const glm::vec3 up{0.0f, std::cos(p), std::sin(p)};
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    const glm::vec3 centre = o + glm::vec3(far.x * 0.5f, objectHeight * 0.5f, far.y * 0.5f);
    const glm::vec2 tan{std::tan(glm::radians(fieldOfView) * 0.5f) * aspect, std::tan(glm::radians(fieldOfView) * 0.5f)};
    const glm::vec2 room = region.max - region.min;
    const glm::vec2 middle = (region.max + region.min) * 0.5f;
    // The corners of the box the grid and its objects fill.
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = o + glm::vec3((i & 1) ? far.x + half.x : -half.x, (i & 2) ? objectHeight : 0.0f,
                                   (i & 4) ? far.y + half.y : -half.y);
    // Stays the result when no tried distance fits: the camera stands at 120, centred on the box
    // without any shift towards the region.
    Framing best{centre - forward * 120.0f, 120.0f};
    float lo = 2.0f, hi = 120.0f;
    for (int iteration = 0; iteration < 30; ++iteration) {
        const float d = 0.5f * (lo + hi);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& c : corners) {
            const glm::vec3 v = c - (centre - forward * d);
            // The floor keeps a corner at or behind the camera from dividing by zero or flipping
            // its sign; it lands far off screen instead, which marks the distance as too short.
            const float depth = std::max(glm::dot(v, forward), 0.01f);
            const glm::vec2 s = glm::vec2(glm::dot(v, right), glm::dot(v, up)) / (depth * tan);
            low = glm::min(low, s);
            high = glm::max(high, s);
        }
        if (high.x - low.x <= room.x && high.y - low.y <= room.y) {
            // The first try is 61; when it fits the next is 31.5, otherwise 90.5. Later fits are
            // nearer, so best ends as the shortest one found.
            hi = d;
            // Slide the view so that the box's middle sits in the middle of the region.
            const glm::vec2 shift = ((low + high) * 0.5f - middle) * d * tan;
            // shift is in world units: 0.1 in NDC at distance 20 with tan 0.5 moves the camera by
            // 1.
            best = {centre - forward * d + right * shift.x + up * shift.y, d};
        } else {
            lo = d;
        }
    }
    return best;
}

std::vector<GarageCameraFit::Region> GarageCameraFit::FreeRegions(const std::vector<Region>& obstacles, float margin) {
    // NDC spans 2 units per axis, so a screen fraction doubles: 0.03 becomes 0.06, and the band
    // starts as -0.94 to 0.94.
    const float m = margin * 2.0f;
    Region band{{-1.0f + m, -1.0f + m}, {1.0f - m, 1.0f - m}};
    Region left = band, right = band;
    for (const Region& r : obstacles) {
        // Elements in the upper half lower the band's top; the others raise its bottom.
        if (r.min.y + r.max.y > 0.0f)
            band.max.y = std::min(band.max.y, r.min.y - m);
        else
            band.min.y = std::max(band.min.y, r.max.y + m);
        // The strips beside the elements; one in a corner stops only the strip on its side.
        if (r.min.x + r.max.x <= 0.0f || r.max.x < 0.75f) left.max.x = std::min(left.max.x, r.min.x - m);
        // An element from x -0.5 to 0.5 limits both strips: with m 0.06, left ends at -0.56 and
        // right begins at 0.56.
        if (r.min.x + r.max.x >= 0.0f || r.min.x > -0.75f) right.min.x = std::max(right.min.x, r.max.x + m);
    }
    std::vector<Region> out;
    // Obstacles can push a region's min past its max; such a region is dropped, so the result may
    // be empty.
    for (const Region& r : {band, left, right})
        if (r.max.x > r.min.x && r.max.y > r.min.y) out.push_back(r);
    return out;
}

void GarageCameraFit::Start() {
    for (const std::string& path : keepClear) {
        if (engine::RectTransform* rect = GetEngine().ui.FindElement(path))
            _obstacles.emplace_back(rect);
        else
            GetLog().Warning("GarageCameraFit : no UI element at " + path);
    }
}

bool GarageCameraFit::Inputs::operator==(const Inputs& o) const {
    auto same = [](const Region& a, const Region& b) { return a.min == b.min && a.max == b.max; };
    return std::equal(obstacles.begin(), obstacles.end(), o.obstacles.begin(), o.obstacles.end(), same) &&
           gridOrigin == o.gridOrigin && cellStep == o.cellStep && gridSize == o.gridSize &&
           aspect == o.aspect && fieldOfView == o.fieldOfView && pitch == o.pitch && margin == o.margin &&
           objectHeight == o.objectHeight;
}

GarageCameraFit::Framing GarageCameraFit::_Frame(const Inputs& in) const {
    Framing best;
    for (const Region& region : FreeRegions(in.obstacles, in.margin)) {
        const Framing f = FrameIn(region, in.aspect, in.fieldOfView);
        // 0 marks that there is no candidate yet, as FrameIn never returns less than 2. On a tie
        // the earlier region stays, so the band beats the strips.
        if (best.distance == 0.0f || f.distance < best.distance) best = f;
    }
    return best;
}

void GarageCameraFit::LateUpdate() {
    if (mergeGrid == nullptr || CAM == nullptr || CAM->virtualCam_Merge == nullptr || CAM->zolvaCamera == nullptr) return;
    engine::Camera& camera = *CAM->zolvaCamera;
    engine::VirtualCamera& vcam = *CAM->virtualCam_Merge;
    const glm::vec2 screen = camera.ScreenSize();
    Inputs& in = _inputs;
    in.obstacles.clear();
    for (const auto& rect : _obstacles) {
        if (rect == nullptr || !rect->gameObject().activeInHierarchy()) continue;
        const engine::UiRect& r = rect->screenRect();
        // Pixels to NDC: x 270 on a screen 1080 wide gives 270 / 1080 * 2 - 1 = -0.5.
        in.obstacles.push_back({r.min / screen * 2.0f - 1.0f, r.max / screen * 2.0f - 1.0f});
    }
    in.gridOrigin = mergeGrid->gridParent().position();
    in.cellStep = mergeGrid->cellSize() * mergeGrid->cellScale();
    in.gridSize = mergeGrid->gridSize();
    in.aspect = camera.aspect();
    in.fieldOfView = vcam.fieldOfView;
    in.pitch = pitch;
    in.margin = margin;
    in.objectHeight = objectHeight;
    // The search runs again only when the screen, the menu or the grid's place changed.
    if (!_hasFraming || !(in == _framedInputs)) {
        // FrameIn reads pitch and objectHeight from the members, not from in, so the copies above
        // must be taken in the same call.
        _framing = _Frame(in);
        _framedInputs = in;
        _hasFraming = true;
    }
    if (_framing.distance == 0.0f) return;
    vcam.transform().SetPosition(_framing.position);
    vcam.transform().SetEulerAngles({pitch, 0.0f, 0.0f});
}

}  // namespace Zolva
