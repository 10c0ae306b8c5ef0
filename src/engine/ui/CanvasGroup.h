// Settings for a whole UI subtree: an alpha multiplied into every graphic below (and on) the
// object, whether its buttons and sliders take input, and whether ray casts may stop on it.
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;          // 0..1
    bool interactable = true;    // false: buttons and sliders below ignore the pointer
    bool blocksRaycasts = true;  // false: ray casts pass through everything below

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void ApplyLayout(UiNode& node) override;

    void SetAlpha(float a) { alpha = a; }

    // Whether every enabled group on `object` and above lets its elements take input.
    static bool GroupsAllowInteraction(const GameObject& object);
};

}  // namespace engine
