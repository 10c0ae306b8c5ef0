// A bubble on the merge grid: a wobbling shell holding a preview of an object, with a countdown in
// seconds of game time. A tap offers a rewarded ad; watched to the end, the bubble pops into a
// regular object of its family and tier in the same cell. When the countdown runs out the bubble
// shrinks away. A bubble is never saved with the grid: it cannot come back as a free object.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "merge/MergeGridObject.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Zolva {

class BaseBubble : public MergeGridObject {
public:
    ENGINE_COMPONENT(BaseBubble)

    static constexpr float kShrinkSeconds = 0.15f;
    static constexpr float kFillSeconds = 0.15f;
    static constexpr float kPopEffectSeconds = 5.0f;

    engine::Ref<engine::Transform> visualBubble;  // the shell that wobbles
    bool _shouldScaleObjWithBubble = true;        // the preview moves into the shell
    float _timeToLive = 60.0f;                    // seconds of game time
    engine::Ref<engine::Transform> _vfxTransform;  // pop effect, inactive until the pop; may be empty
    engine::Ref<engine::RectTransform> uiTimerParent;  // the countdown widget
    engine::Ref<engine::Image> iBackground;
    engine::Ref<engine::Image> iFilled;
    engine::Ref<engine::Image> iFilled2;
    engine::Ref<engine::Text> tTimer;  // whole seconds left
    glm::vec3 _baseScaleObject{1.0f};
    glm::vec3 _baseScaleBubble{1.0f};
    glm::vec3 _baseScaleVisualObject{1.0f};
    glm::vec3 _baseScale_uiTimer{1.0f};
    float _totalTimePast = 0.0f;  // seconds lived
    int _previousSecondRemaining = 60;

    void Reflect(engine::Reflector& r) override;

    void SetGridSlot(MergeGridSlot* slot) override;
    void SetObjectVisual(engine::GameObject* visual) override;
    void OnRelease() override;

    bool expired() const { return _totalTimePast >= _timeToLive; }
    float secondsLeft() const { return _timeToLive - _totalTimePast; }
    // The whole seconds the widget shows: the nearest integer, halves to the even one.
    int DisplayedSeconds() const;
    // Replaces the bubble by a regular object of its family and tier in its cell.
    void _PopBubble();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // One axis of the shell squashes and stretches, then relaunches itself (0 x, 1 y, 2 z).
    void _Wobble(int axis);
    void _WobbleTo(int axis, float sign, std::function<void()> then);
    void _OnTap();
    void _OnAdClosed(bool watched);
    void _Countdown(float seconds);
    void _PulseTimer();
    std::string _Where() const;

    bool _adShown = false;  // the last tap's ad went up
};

}  // namespace Zolva
