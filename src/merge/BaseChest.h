// The lid shared by the reward chests: it swings open to -90 degrees about its hinge (x) with an
// overshoot, and falls shut; a second Open or Close while one is running changes nothing.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Tween;
}

namespace Zolva {

class BaseChest : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(BaseChest)

    static constexpr float kOpenSeconds = 0.45f;
    static constexpr float kCloseSeconds = 0.55f;

    engine::Ref<engine::Transform> _coverTransform;  // the lid, turning about its local x; may be empty
    engine::Ref<engine::Tween> _tweenerCoverRot;     // the running lid tween; may be empty
    bool _isOpening = false;
    bool _isClosing = false;

    void Reflect(engine::Reflector& r) override;

    void Open();
    void Close();
    bool isOpening() const { return _isOpening; }
    bool isClosing() const { return _isClosing; }

protected:
    void OnDestroy() override;
    // The lid's sound, louder as it opens.
    virtual void _OnLidMoves(bool opening);
};

}  // namespace Zolva
