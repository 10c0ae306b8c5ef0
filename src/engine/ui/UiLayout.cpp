#include "engine/ui/UiLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camerarig/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 UiProjection::Project(const glm::vec3& p) const {
    if (!world) return centre + glm::vec2(p) * scale;
    if (!camera) return glm::vec2(0.0f);
    return glm::vec2(camera->WorldToScreenPoint(glm::vec3(canvasToWorld * glm::vec4(p, 1.0f))));
}

glm::vec2 UiNode::ToScreen(glm::vec2 local) const {
    return projection->Project(glm::vec3(toCanvas * glm::vec4(local, 0.0f, 1.0f)));
}

UiRect UiNode::ToScreen(const UiRect& local) const {
    glm::vec2 a = ToScreen(local.min), b = ToScreen(local.max);
    glm::vec2 c = ToScreen(glm::vec2(local.min.x, local.max.y)),
              d = ToScreen(glm::vec2(local.max.x, local.min.y));
    return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}

namespace {

// UI components of one object, found in one pass over its component list.
struct Parts {
    static constexpr int kMax = 8;
    RectTransform* rect = nullptr;
    UiBehaviour* list[kMax] = {};
    int count = 0;
};

void Collect(const GameObject& object, Parts& parts) {
    for (const auto& c : object.components()) {
        UiBehaviour* ui = c->AsUiBehaviour();
        if (!ui || !ui->enabled()) continue;
        if (RectTransform* r = ui->AsRect()) {
            if (!parts.rect) parts.rect = r;
        } else if (parts.count < Parts::kMax) {
            parts.list[parts.count++] = ui;
        }
    }
}

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// Screen pixels per unit of a node's own space, along x and y.
glm::vec2 PixelsPerUnit(const UiNode& node) {
    glm::vec2 c = node.localRect.center();
    glm::vec2 o = node.ToScreen(c);
    return {glm::length(node.ToScreen(c + glm::vec2(1.0f, 0.0f)) - o),
            glm::length(node.ToScreen(c + glm::vec2(0.0f, 1.0f)) - o)};
}

void VisitObject(GameObject& object, const UiNode& parent, UiVisitor* visitor);

// The node's own components, then its children.
void VisitNode(UiNode& node, const Parts& parts, const UiNode* parent, UiVisitor* visitor) {
    node.pixelsPerUnit = PixelsPerUnit(node);
    if (node.rect)
        node.rect->SetLayoutResult(node.localRect, node.screenRect,
                                   parent ? parent->pixelsPerUnit : glm::vec2(1.0f));
    for (int i = 0; i < parts.count; ++i) parts.list[i]->ApplyLayout(node);
    if (visitor)
        for (int i = 0; i < parts.count; ++i)
            if (Graphic* g = parts.list[i]->AsGraphic()) visitor->Visit(node, *g);
    const std::vector<Transform*>& children = node.object->transform().children();
    for (size_t i = 0; i < children.size(); ++i) VisitObject(children[i]->gameObject(), node, visitor);
}

void VisitObject(GameObject& object, const UiNode& parent, UiVisitor* visitor) {
    if (!object.activeSelf()) return;
    Parts parts;
    Collect(object, parts);
    UiNode node = parent;
    node.object = &object;
    node.rect = parts.rect;
    if (parts.rect) {
        for (int i = 0; i < parts.count; ++i) parts.list[i]->PrepareLayout(*parts.rect, parent.localRect);
        parts.rect->Place(parent.localRect);
        node.localRect = parts.rect->rect();
    }
    node.toCanvas = parent.toCanvas * LocalMatrix(object.transform());
    node.screenRect = node.ToScreen(node.localRect);
    VisitNode(node, parts, &parent, visitor);
}

// An overlay canvas covers the screen; its Transform is driven so that the world positions of the
// elements below are screen pixels.
void PrepareOverlay(Canvas& canvas, RectTransform& rect, glm::vec2 screen, UiProjection& projection,
                    UiNode& root) {
    auto* scaler = canvas.GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
    canvas.SetLayoutScale(scale, screen);
    projection.centre = screen * 0.5f;
    projection.scale = scale;
    Transform& t = canvas.transform();
    glm::vec3 position{screen * 0.5f, 0.0f}, localScale{scale, scale, 1.0f};
    if (t.localPosition() != position) t.SetLocalPosition(position);
    if (t.localScale() != localScale) t.SetLocalScale(localScale);
    glm::vec2 size = screen / scale;
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.5f);
    rect.anchoredPosition = screen * 0.5f;
    rect.sizeDelta = size;
    root.localRect = {-size * 0.5f, size * 0.5f};
}

void PrepareWorld(Canvas& canvas, const RectTransform& rect, UiProjection& projection, UiNode& root) {
    canvas.SetLayoutScale(1.0f, glm::vec2(0.0f));
    projection.world = true;
    projection.canvasToWorld = canvas.transform().localToWorldMatrix();
    projection.camera = canvas.worldCamera.Get();
    root.localRect = {-rect.pivot * rect.sizeDelta, (glm::vec2(1.0f) - rect.pivot) * rect.sizeDelta};
}

}  // namespace

void LayoutCanvas(Canvas& canvas, glm::vec2 screen, UiVisitor* visitor) {
    GameObject& object = canvas.gameObject();
    RectTransform& rect = EnsureRectTransform(object);
    UiProjection projection;
    UiNode root;
    root.object = &object;
    root.rect = &rect;
    root.projection = &projection;
    if (canvas.renderMode == RenderMode::WorldSpace)
        PrepareWorld(canvas, rect, projection, root);
    else
        PrepareOverlay(canvas, rect, screen, projection, root);
    root.screenRect = root.ToScreen(root.localRect);
    Parts parts;
    Collect(object, parts);
    VisitNode(root, parts, nullptr, visitor);
}

}  // namespace engine
