// Base of the UI elements that draw: a colour, whether ray casts stop on it, and the tint a
// button or slider lays over it. Image and Text derive from it.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class UiDrawList;

class Graphic : public UiBehaviour {
public:
    glm::vec4 color{1.0f};
    // False: ray casts pass through (a label over a button).
    bool raycastTarget = true;

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    Graphic* AsGraphic() override { return this; }

    float alpha() const { return color.a; }
    void SetColor(const glm::vec4& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }

    // Set by the button or slider that targets this graphic; multiplies the colour.
    const glm::vec4& tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    // The colour the draw list gets: colour × tint, alpha × the groups' alpha.
    glm::vec4 DrawColor(const UiNode& node) const;
    // Appends this graphic's quads for the laid-out node.
    virtual void Draw(const UiNode& node, UiDrawList& out) = 0;
    // Whether a screen point falls on it (inside its rectangle and the clip).
    virtual bool HitTest(const UiNode& node, glm::vec2 screenPoint) const;

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace engine
