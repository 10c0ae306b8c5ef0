// Easing curves: the curve a tween follows, and its progress at a fraction of the tween.
// The curves themselves come from tweeny.
#pragma once

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Progress along `ease` at `t`: exactly 0 for t <= 0 and exactly 1 for t >= 1; back and elastic
// curves leave [0, 1] in between.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
