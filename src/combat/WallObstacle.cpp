/*
 * Drives a wall's look and collision from its life value, and finds walls by raycast. A life
 * change reaches _UpdateWallState, which revives the wall at exactly 1 and drops it at exactly 0.
 * A fall runs in stages on the primary material: a short flash, whose completion starts _FadeOut,
 * where a colour tween and an alpha tween run side by side. They share lastMatAlphaValue, which
 * keeps the colour tween from making the wall visible again.
 */
#include "combat/WallObstacle.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/app/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflector.h"

namespace Zolva {

namespace {

constexpr float kColorSeconds = 0.2f;
constexpr float kFlashSeconds = 0.05f;
constexpr float kFadeSeconds = 0.4f;
constexpr float kSlideX = 1.75f;
constexpr float kSlideSeconds = 0.5f;

glm::vec4 GetColor(engine::Material& m) {
    return m.color();
}
void SetColor(engine::Material& m, const glm::vec4& c) {
    m.SetColor(c);
}

// Tweens all four channels, alpha included, which is why _FadeOut has to hold the alpha down while
// the colour returns.
engine::Tween& TweenColor(engine::TweenManager& tweens, engine::Material& m, const glm::vec4& end,
                          float seconds) {
    return tweens.To(m, GetColor, SetColor, end, seconds);
}

}  // namespace

void WallObstacle::Reflect(engine::Reflector& r) {
    Damageable::Reflect(r);
    r("_wallRenderer_Primary", _wallRenderer_Primary);
    r("_wallRenderer_Secondary", _wallRenderer_Secondary);
    r("_wallVisualParent", _wallVisualParent);
    r("_colorFullLife", _colorFullLife);
    r("_ColorHitFlash", _ColorHitFlash);
}

void WallObstacle::Awake() {
    Damageable::Awake();
    OnLifeChange.AddListener(*this, [this](float newLife, float) { _UpdateWallState(newLife); });
    _collider = GetComponent<engine::Collider>();
}

void WallObstacle::Start() {
    _TakeMaterials();
}

// Each renderer owns its material instance; a wall hit before its first frame takes them then.
void WallObstacle::_TakeMaterials() {
    // Only an empty reference is filled, so repeated calls from Start and from life changes keep
    // the material already taken.
    if (_wallMatPrimary == nullptr && _wallRenderer_Primary != nullptr)
        _wallMatPrimary = &_wallRenderer_Primary->material();
    if (_wallMatSecondary == nullptr && _wallRenderer_Secondary != nullptr)
        _wallMatSecondary = &_wallRenderer_Secondary->material();
}

void WallObstacle::_UpdateWallState(float newLifeValue) {
    _TakeMaterials();
    if (newLifeValue > 1.0f) GetLog().Warning("Your obstacle is meant to have 1 life, no more");
    // Both comparisons are exact: a life of 0.5 changes nothing, and a life of 2 only logs the
    // warning above.
    if (newLifeValue == 1.0f)
        _Revive();
    else if (newLifeValue == 0.0f)
        _Fall();
}

void WallObstacle::_Revive() {
    engine::TweenManager& tweens = GetEngine().tweens;
    const std::pair<engine::MeshRenderer*, engine::Material*> layers[] = {
        {_wallRenderer_Primary.Get(), _wallMatPrimary.Get()},
        {_wallRenderer_Secondary.Get(), _wallMatSecondary.Get()}};
    for (auto [renderer, material] : layers) {
        if (renderer) renderer->gameObject().SetActive(true);
        if (!material) continue;
        // A flash or fade may still be running on this material; it is stopped first so that it
        // does not write against the new colour tween.
        tweens.Kill(*material);
        TweenColor(tweens, *material, _colorFullLife, kColorSeconds);
    }
}

void WallObstacle::_Fall() {
    engine::TweenManager& tweens = GetEngine().tweens;
    // An earlier fall leaves this at the last alpha its fade wrote, down to 0; without the reset
    // the next fade's colour tween would be clamped to that at once.
    lastMatAlphaValue = 1.0f;
    if (_wallRenderer_Secondary != nullptr) _wallRenderer_Secondary->gameObject().SetActive(false);
    if (_wallVisualParent != nullptr)
        tweens.LocalMoveX(_wallVisualParent->transform(), kSlideX, kSlideSeconds);
    if (engine::Material* primary = _wallMatPrimary.Get()) {
        tweens.Kill(*primary);
        // The wall can be destroyed during the flash, so the callback holds a Ref it can test
        // instead of a bare `this`.
        engine::Ref<WallObstacle> self(this);
        TweenColor(tweens, *primary, _ColorHitFlash, kFlashSeconds).OnComplete([self] {
            if (self != nullptr) self->_FadeOut();
        });
    }
    // Collision ends at the start of the fall, not after the fade, and does so even when there is
    // no primary material to animate.
    if (_collider != nullptr) _collider->SetEnabled(false);
}

// The colour comes back from the flash while the alpha only goes down, to 0.
void WallObstacle::_FadeOut() {
    engine::Material* primary = _wallMatPrimary.Get();
    if (!primary) return;
    engine::TweenManager& tweens = GetEngine().tweens;
    // The tweens die with the material; the wall may go first.
    engine::Ref<WallObstacle> self(this);
    engine::Ref<engine::Material> mat(primary);
    // The colour tween writes alpha as well, so each update caps it at the fade's last value: if
    // the fade wrote 0.6 and this tween sets 0.9, the material goes back to 0.6. The colour takes
    // 0.2 seconds and the fade 0.4, so the fade finishes alone.
    TweenColor(tweens, *primary, _colorFullLife, kColorSeconds).OnUpdate([self, mat] {
        if (self != nullptr && mat != nullptr) mat->SetAlpha(std::min(mat->alpha(), self->lastMatAlphaValue));
    });
    // A fade left from an earlier fall would write the same alpha and lastMatAlphaValue, so it is
    // stopped before the new one starts.
    if (engine::Tween* running = _tweenMatAlpha.Get()) running->Kill();
    engine::Tween& fade = tweens.To(
        *primary, [](engine::Material& m) { return m.alpha(); },
        [self](engine::Material& m, float a) {
            m.SetAlpha(a);
            if (self != nullptr) self->lastMatAlphaValue = a;
        },
        0.0f, kFadeSeconds);
    _tweenMatAlpha = &fade;
}

WallObstacle* WallObstacle::CheckIfCollideWithWall(engine::Engine& engine, const glm::vec3& position) {
    glm::vec3 origin(0.0f, _wallCheckHeightY, 0.0f);
    glm::vec3 direction = position - origin;
    // A position exactly at the ray origin gives no direction to cast along, so it counts as
    // having no wall.
    if (direction == glm::vec3(0.0f)) return nullptr;
    int mask = engine::LayerMask::GetMask(engine.layers, {"WallObstacle"}, &engine.log);
    engine::RaycastHit hit;
    // Only walls between the two points count, never one beyond `position`.
    float reach = std::min(glm::length(direction), kWallCheckDistance);
    // For position (3, 0, 0) the direction is (3, -4, 0) and the reach 5; a point 30 units away is
    // checked only over the first 20.
    if (!engine.physics.Raycast(origin, direction, reach, hit, mask)) return nullptr;
    return hit.collider != nullptr ? hit.collider->gameObject().GetComponent<WallObstacle>() : nullptr;
}

}  // namespace Zolva
