// Settings for a whole UI subtree: an alpha multiplied into every graphic below (and on) the
// object, whether its buttons and sliders take input, and whether ray casts may stop on it.
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    // 0..1
    float alpha() const { return _alpha; }
    // False: buttons and sliders below ignore the pointer.
    bool interactable() const { return _interactable; }
    // False: ray casts pass through everything below.
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetAlpha(float a) { SetLayoutField(_alpha, a); }
    void SetInteractable(bool value) { SetLayoutField(_interactable, value); }
    void SetBlocksRaycasts(bool value) { SetLayoutField(_blocksRaycasts, value); }

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void ApplyLayout(UiNode& node) override;

    // Whether every enabled group on `object` and above lets its elements take input.
    static bool GroupsAllowInteraction(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
