// What the UI layout walk knows about one object while it passes: its rectangle in its own space,
// the way from that space to the screen, and what it inherits from above (clip, group alpha,
// whether ray casts may stop on it). Rectangles are axis aligned; screen pixels have the origin at
// the bottom-left, y up.
#pragma once

#include <limits>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class GameObject;
class RectTransform;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the border of two elements hits both.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    static UiRect Everything() {
        constexpr float big = std::numeric_limits<float>::max();
        return {glm::vec2(-big), glm::vec2(big)};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// How a canvas's own space reaches the screen. Overlay canvases are a scale and an offset; world
// canvases go through the canvas's world matrix and their camera's view and lens, taken together
// as one matrix to the camera's clip space (each node composes it with its own: one product a point).
struct UiProjection {
    bool world = false;
    glm::vec2 centre{0.0f};  // overlay: screen point of the canvas origin
    float scale = 1.0f;      // overlay: screen pixels per canvas unit
    glm::mat4 canvasToClip{1.0f};  // world: the camera's view and lens after the canvas's placement
    glm::vec2 screen{0.0f};        // world: the camera's screen size in pixels
    const Camera* camera = nullptr;

    glm::vec2 Project(const glm::vec3& canvasPoint) const;
    // World: a point in the camera's clip space to screen pixels.
    glm::vec2 ClipToScreen(const glm::vec4& clip) const;
    friend bool operator==(const UiProjection&, const UiProjection&) = default;
};

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // nullptr: the object spans its parent's rectangle
    UiRect localRect;               // in the object's own space, canvas units
    glm::mat4 toCanvas{1.0f};       // own space to canvas space
    glm::mat4 toClip{1.0f};         // world canvases: own space to the camera's clip space
    UiRect screenRect;              // bounding box on screen
    glm::vec2 pixelsPerUnit{1.0f};  // screen pixels per unit of own space, along x and y
    UiRect clip = UiRect::Everything();
    float alpha = 1.0f;          // product of the canvas groups above and on the object
    bool blocksRaycasts = true;  // false under a canvas group that lets ray casts through
    bool interactable = true;    // false under a canvas group that turns input off
    const UiProjection* projection = nullptr;

    glm::vec2 ToScreen(glm::vec2 local) const;
    // The bounding box on screen of a rectangle of the object's own space.
    UiRect ToScreen(const UiRect& local) const;
    friend bool operator==(const UiNode&, const UiNode&) = default;
};

}  // namespace engine
