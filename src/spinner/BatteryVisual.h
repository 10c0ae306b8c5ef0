// The charge gauge of a core power: a slider and a fill mask show the charge ratio, the bar is
// blue while charging and yellow when full, and a glowing border pops in when the charge fills.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace Zolva {

class BatteryVisual : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(BatteryVisual)

    static constexpr glm::vec4 kBlueColor{0.278f, 0.557f, 1.0f, 1.0f};
    static constexpr glm::vec4 kYellowColor{0.9f, 0.81f, 0.178f, 1.0f};

    std::vector<engine::Ref<engine::GameObject>> _segments;  // authored, not driven
    engine::Ref<engine::GameObject> _imageFull;              // authored, not driven
    engine::Ref<engine::Slider> _slider;                     // shows the charge
    engine::Ref<engine::GameObject> _visual;                 // the whole gauge
    engine::Ref<engine::Image> fillMask;                     // fill amount = charge
    engine::Ref<engine::Image> _progressBar;                 // tinted by state
    engine::Ref<engine::Image> _borderImage;                 // glowing border shown when full
    glm::vec3 _borderBaseScale{1.0f};
    glm::vec4 _blueColor = kBlueColor;
    glm::vec4 _yellowColor = kYellowColor;
    bool _isFull = false;

    void Reflect(engine::Reflector& r) override;

    // Shows or hides the whole gauge.
    void ToggleBar(bool _toggle);
    // Shows a charge ratio (full at 1 or more).
    void UpdateBatteryIndicator(float _ratio);
    // The full-charge border: pops in (0 -> 1.2 -> 1 of its base scale) or hides at once.
    void ToggleBorder(bool toggle);

protected:
    void Awake() override;
    void Start() override;

private:
    void _TintBar(const glm::vec4& color);
};

}  // namespace Zolva
