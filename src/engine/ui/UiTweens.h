// Tweens of UI values through the engine's tween manager: a graphic's colour and alpha, a canvas
// group's alpha, an image's fill amount and a rectangle's anchored position. Each tween belongs to
// its component, so killing the component's tweens (or destroying it) stops it.
#pragma once

#include <glm/glm.hpp>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::UiTweens {

inline Tween& Color(TweenManager& tweens, Graphic& g, const glm::vec4& end, float duration) {
    return tweens.To(
        g, [](Graphic& x) { return x.color; }, [](Graphic& x, const glm::vec4& c) { x.color = c; }, end,
        duration);
}

inline Tween& Fade(TweenManager& tweens, Graphic& g, float alpha, float duration) {
    return tweens.To(
        g, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float a) { x.color.a = a; }, alpha, duration);
}

inline Tween& Fade(TweenManager& tweens, CanvasGroup& group, float alpha, float duration) {
    return tweens.To(
        group, [](CanvasGroup& x) { return x.alpha(); }, [](CanvasGroup& x, float a) { x.SetAlpha(a); },
        alpha, duration);
}

inline Tween& FillAmount(TweenManager& tweens, Image& image, float amount, float duration) {
    return tweens.To(
        image, [](Image& x) { return x.fillAmount; }, [](Image& x, float f) { x.fillAmount = f; }, amount,
        duration);
}

inline Tween& AnchorPos(TweenManager& tweens, RectTransform& rect, glm::vec2 end, float duration) {
    return tweens.To(
        rect, [](RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, const glm::vec2& p) { x.SetAnchoredPosition(p); }, end, duration);
}

}  // namespace engine::UiTweens
