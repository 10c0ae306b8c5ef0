#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"

namespace engine {

RectTransform& EnsureRectTransform(GameObject& object) {
    // Each layout pass asks this of every canvas: the first rect transform, found without a cast.
    for (const auto& c : object.components())
        if (UiBehaviour* ui = c->AsUiBehaviour())
            if (RectTransform* r = ui->AsRect()) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Reflect(Reflector& r) {
    MarkLayoutChanged();  // content may have written the fields directly
    r("anchorMin", _anchorMin);
    r("anchorMax", _anchorMax);
    r("pivot", _pivot);
    r("anchoredPosition", _anchoredPosition);
    r("sizeDelta", _sizeDelta);
    // Edge offsets, for content that gives a stretched element its insets; applied after the
    // fields above, and a no-op when left out.
    glm::vec2 lo = offsetMin(), hi = offsetMax();
    r("offsetMin", lo);
    r("offsetMax", hi);
    if (lo != offsetMin()) SetOffsetMin(lo);
    if (hi != offsetMax()) SetOffsetMax(hi);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 change = offset - offsetMin();
    SetSizeDelta(_sizeDelta - change);
    SetAnchoredPosition(_anchoredPosition + change * (glm::vec2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - offsetMax();
    SetSizeDelta(_sizeDelta + change);
    SetAnchoredPosition(_anchoredPosition + change * _pivot);
}

void RectTransform::Place(const UiRect& parent) {
    glm::vec2 lo = parent.min + _anchorMin * parent.size();
    glm::vec2 hi = parent.min + _anchorMax * parent.size();
    glm::vec2 size = hi - lo + _sizeDelta;
    _SyncTransform(lo + (hi - lo) * _pivot);
    _rect = {-_pivot * size, (glm::vec2(1.0f) - _pivot) * size};
}

void RectTransform::SetLayoutResult(const UiRect& local, const UiRect& screen, glm::vec2 parentScale) {
    _rect = local;
    _screenRect = screen;
    _parentScale = parentScale;
}

void RectTransform::_SyncTransform(glm::vec2 reference) {
    Transform& t = transform();
    glm::vec3 local = t.localPosition();
    // Game code that places a UI element through its Transform (a joystick under the finger)
    // moves its anchored position with it.
    if (_driven && glm::vec2(local) != _drivenPosition) SetAnchoredPosition(glm::vec2(local) - reference);
    glm::vec2 wanted = reference + _anchoredPosition;
    if (glm::vec2(local) != wanted) t.SetLocalPosition({wanted, local.z});
    _drivenPosition = wanted;
    _driven = true;
}

}  // namespace engine
