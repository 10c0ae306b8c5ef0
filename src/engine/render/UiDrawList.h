// What the UI layer hands the renderer each frame: screen-space quads, drawn in list order over
// the 3D scene with alpha blending. Screen pixels have the origin at the bottom-left, y up.
#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

struct UiQuad {
    static constexpr float kNoClip = std::numeric_limits<float>::max();

    glm::vec2 min{0.0f};  // bottom-left corner, screen pixels
    glm::vec2 max{0.0f};  // top-right corner, screen pixels
    // Texture coordinates at `min` and `max`, interpolated linearly in between, so a filled image
    // shrinks `max` and `uvMax` by the same fraction. (0, 0) is the image's bottom-left, (1, 1) its
    // top-right; uvMin > uvMax mirrors.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 colour{1.0f};            // multiplies the texture; straight (not premultiplied) alpha
    const Texture* texture = nullptr;  // nullptr: a solid colour; valid for the frame only
    // Only the part inside this rectangle is drawn (scroll views); screen pixels.
    glm::vec2 clipMin{-kNoClip};
    glm::vec2 clipMax{kNoClip};
};

// Refilled every frame; keeps its capacity so a steady UI allocates nothing.
class UiDrawList {
public:
    void Clear() { _quads.clear(); }
    void Add(const UiQuad& quad) { _quads.push_back(quad); }
    const std::vector<UiQuad>& quads() const { return _quads; }
    bool empty() const { return _quads.empty(); }

private:
    std::vector<UiQuad> _quads;
};

// The part of `quad` inside its clip rectangle, with texture coordinates cut to match; false when
// nothing of it is visible.
inline bool ClipUiQuad(const UiQuad& quad, UiQuad& out) {
    glm::vec2 lo = glm::max(quad.min, quad.clipMin);
    glm::vec2 hi = glm::min(quad.max, quad.clipMax);
    if (lo.x >= hi.x || lo.y >= hi.y) return false;
    out = quad;
    glm::vec2 size = quad.max - quad.min;
    glm::vec2 uvSize = quad.uvMax - quad.uvMin;
    out.min = lo;
    out.max = hi;
    out.uvMin = quad.uvMin + uvSize * (lo - quad.min) / size;
    out.uvMax = quad.uvMin + uvSize * (hi - quad.min) / size;
    return true;
}

}  // namespace engine
