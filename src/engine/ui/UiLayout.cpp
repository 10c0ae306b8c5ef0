#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camerarig/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 UiProjection::Project(const glm::vec3& p) const {
    if (!world) return centre + glm::vec2(p) * scale;
    return ClipToScreen(canvasToClip * glm::vec4(p, 1.0f));
}

glm::vec2 UiProjection::ClipToScreen(const glm::vec4& clip) const {
    if (!camera) return glm::vec2(0.0f);
    if (std::abs(clip.w) < 1e-9f) return screen * 0.5f;  // in the camera's own plane
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return (ndc * 0.5f + 0.5f) * screen;
}

glm::vec2 UiNode::ToScreen(glm::vec2 local) const {
    if (projection->world) return projection->ClipToScreen(toClip * glm::vec4(local, 0.0f, 1.0f));
    return projection->Project(glm::vec3(toCanvas * glm::vec4(local, 0.0f, 1.0f)));
}

UiRect UiNode::ToScreen(const UiRect& local) const {
    glm::vec2 a = ToScreen(local.min), b = ToScreen(local.max);
    glm::vec2 c = ToScreen(glm::vec2(local.min.x, local.max.y)),
              d = ToScreen(glm::vec2(local.max.x, local.min.y));
    return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}

namespace {

using LayoutEntry = UiLayoutRecord::Entry;

// UI components of one object, found in one pass over its component list.
struct Parts {
    static constexpr int kMax = UiLayoutRecord::kMaxGraphics;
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

// What the walk must work out again below an object.
enum class Redo {
    Nothing,
    Screen,  // only the way to the screen changed (a world canvas's camera or placement)
    All,
};

// Whether two nodes agree on everything but the way to the screen: rectangles and placement in
// the canvas, and what is inherited from the groups above.
bool SameInCanvas(const UiNode& a, const UiNode& b) {
    return a.object == b.object && a.rect == b.rect && a.localRect == b.localRect && a.toCanvas == b.toCanvas &&
           a.alpha == b.alpha && a.blocksRaycasts == b.blocksRaycasts && a.interactable == b.interactable &&
           a.projection == b.projection;
}

// What the children of an object laid out again from `was` to `now` must redo.
Redo RedoBelow(const UiNode& was, const UiNode& now) {
    if (was == now) return Redo::Nothing;
    return SameInCanvas(was, now) ? Redo::Screen : Redo::All;
}

// The part of a layout that goes to the screen: the node's rectangle and scale on screen, then
// what its parts change of what the children inherit.
void Project(UiNode& node, const UiNode* parent, const Parts& parts) {
    if (node.projection->world) node.toClip = node.projection->canvasToClip * node.toCanvas;
    node.screenRect = node.ToScreen(node.localRect);
    node.pixelsPerUnit = PixelsPerUnit(node);
    if (node.rect)
        node.rect->SetLayoutResult(node.localRect, node.screenRect,
                                   parent ? parent->pixelsPerUnit : glm::vec2(1.0f));
    for (int i = 0; i < parts.count; ++i) parts.list[i]->ApplyLayout(node);
}

// Lays one object out from its parent's node (none for the canvas, whose `node` comes prepared):
// places its rectangle, drives its Transform, and lets its parts change what the children inherit.
void Compute(GameObject& object, const UiNode* parent, UiNode& node, const Parts& parts) {
    if (parent) {
        node = *parent;
        node.object = &object;
        node.rect = parts.rect;
        if (parts.rect) {
            for (int i = 0; i < parts.count; ++i)
                parts.list[i]->PrepareLayout(*parts.rect, parent->localRect);
            parts.rect->Place(parent->localRect);
            node.localRect = parts.rect->rect();
        }
        node.toCanvas = parent->toCanvas * LocalMatrix(object.transform());
    }
    Project(node, parent, parts);
}

// Notes what the layout of `object` read: its components (each UI one with its enabled flag and
// version), the graphics it hands to the visitor, and its local placement as the pass left it.
void Watch(const GameObject& object, const Parts& parts, LayoutEntry& e) {
    const auto& components = object.components();
    e.componentCount = components.size();
    if (components.empty())
        e.lastComponent.reset();
    else if (e.lastComponent != components.back()->Life())
        e.lastComponent = components.back()->Life();
    e.partCount = 0;
    e.everyPass = false;
    for (const auto& c : components) {
        UiBehaviour* ui = c->AsUiBehaviour();
        if (!ui) continue;
        if (e.partCount == UiLayoutRecord::kMaxParts) {
            e.everyPass = true;  // too many to watch: never kept
            break;
        }
        e.parts[e.partCount++] = {ui, ui->layoutVersion(), ui->enabled()};
        e.everyPass = e.everyPass || (ui->enabled() && ui->LaidOutEveryPass());
    }
    e.graphicCount = 0;
    for (int i = 0; i < parts.count; ++i)
        if (Graphic* g = parts.list[i]->AsGraphic()) e.graphics[e.graphicCount++] = g;
    const Transform& t = object.transform();
    e.position = t.localPosition();
    e.rotation = t.localRotation();
    e.scale = t.localScale();
}

// Whether the object has the components it had when `e` was noted (they are only ever appended,
// so the same count and the same last one mean the same list).
bool SameComponents(const GameObject& object, const LayoutEntry& e) {
    const auto& components = object.components();
    if (components.size() != e.componentCount) return false;
    return components.empty() || components.back()->Life() == e.lastComponent;
}

// Bit for bit: equal bits give equal results, and this is cheaper than comparing each float.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether anything that the last layout of `object` read there changed since.
bool Changed(const GameObject& object, const LayoutEntry& e) {
    const Transform& t = object.transform();
    if (!SameBits(t.localPosition(), e.position) || !SameBits(t.localRotation(), e.rotation) ||
        !SameBits(t.localScale(), e.scale) || !SameComponents(object, e))
        return true;
    for (int i = 0; i < e.partCount; ++i) {
        const UiLayoutRecord::Part& p = e.parts[i];
        if (p.ui->layoutVersion() != p.version || p.ui->enabled() != p.enabled) return true;
    }
    return false;
}

// One pass over a canvas, walking the objects and the record side by side.
class CanvasPass {
public:
    CanvasPass(UiLayoutRecord& record, UiVisitor* visitor) : _entries(record.entries), _visitor(visitor) {}

    // `root` is the canvas's node, prepared from the screen; `redo` what changed of it.
    void Run(GameObject& canvasObject, const UiNode& root, Redo redo) {
        _Object(canvasObject, 0, redo, &root);
        _entries.resize(_next);
    }

private:
    // The entry of `object`, the next in walk order: its own when the record has it there, else a
    // new one, and every later object is worked out again (what follows was recorded for a tree
    // that has since changed). The subtrees of destroyed objects are dropped on the way.
    size_t _Claim(GameObject& object, bool& fresh) {
        fresh = false;
        if (_next < _entries.size() && _entries[_next].life == object.Life()) return _next++;
        return _ClaimAnew(object, fresh);
    }

    [[gnu::noinline]] size_t _ClaimAnew(GameObject& object, bool& fresh) {
        while (_next < _entries.size() && !_entries[_next].life->object) _Erase(_next, _entries[_next].size);
        fresh = _next == _entries.size() || _entries[_next].life != object.Life();
        if (fresh) {
            _entries.resize(_next + 1);
            _entries[_next] = LayoutEntry{};
            _entries[_next].life = object.Life();
        }
        return _next++;
    }

    void _Erase(size_t from, size_t count) {
        count = std::min(count, _entries.size() - from);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(from),
                       _entries.begin() + static_cast<std::ptrdiff_t>(from + count));
    }

    // An object under the entry `parent`; or the canvas itself, with its node `root` prepared.
    // Most objects of a pass are kept: that path stays short, and laying one out is a call away.
    // Clears the object's change mark once its subtree is caught up with (see Transform's
    // changedBelow); a subtree laid out at every pass stays marked.
    void _Object(GameObject& object, size_t parent, Redo parentRedo, const UiNode* root = nullptr) {
        bool fresh = false;
        size_t index = _Claim(object, fresh);
        LayoutEntry* e = &_entries[index];
        Transform& t = object.transform();
        if (!root && !object.activeSelf()) {
            if (!fresh && e->active) _Erase(index + 1, e->size - 1);
            e->active = false;
            e->size = 1;
            t.SetChangedBelow(false);  // laid out afresh, subtree and all, once it is active again
            return;
        }
        // Made active since: its children were never recorded, nor what comes after them.
        if (!fresh && !e->active) {
            _entries.resize(index + 1);
            e = &_entries[index];
        }
        bool forced = parentRedo == Redo::All || fresh || !e->active;
        // Nothing changed on it or below it, nor above: its whole subtree stands as recorded.
        if (!forced && parentRedo == Redo::Nothing && !t.changedBelow()) {
            _Keep(index, e->size);
            return;
        }
        Redo redo = Redo::Nothing;
        const UiNode* parentNode = root ? nullptr : &_entries[parent].node;
        if (forced || e->everyPass || Changed(object, *e))
            redo = _Lay(object, parentNode, root, forced, *e);
        else if (parentRedo == Redo::Screen)
            redo = _Reproject(object, parentNode, root, *e);
        if (_visitor)
            for (int i = 0; i < e->graphicCount; ++i) _visitor->Visit(e->node, *e->graphics[i]);
        const std::vector<Transform*>& children = object.transform().children();
        for (size_t i = 0; i < children.size(); ++i)
            _Object(children[i]->gameObject(), index, redo);
        _entries[index].size = _next - index;
        // Read from the children themselves: a later element's layout may have moved an earlier one.
        bool marked = _entries[index].everyPass;
        for (size_t i = 0; i < children.size() && !marked; ++i) marked = children[i]->changedBelow();
        t.SetChangedBelow(marked);
    }

    // A subtree that stands as recorded: only its graphics go to the visitor, in walk order.
    void _Keep(size_t index, size_t size) {
        if (_visitor)
            for (size_t i = index; i < index + size; ++i) {
                const LayoutEntry& k = _entries[i];
                if (!k.active) continue;
                for (int g = 0; g < k.graphicCount; ++g) _visitor->Visit(k.node, *k.graphics[g]);
            }
        _next = index + size;
    }

    // Works the object out again into `e`; all of its children too when `forced`.
    [[gnu::noinline]] static Redo _Lay(GameObject& object, const UiNode* parent, const UiNode* root, bool forced,
                                       LayoutEntry& e) {
        Parts parts;
        Collect(object, parts);
        UiNode node = root ? *root : UiNode{};
        Compute(object, parent, node, parts);
        Watch(object, parts, e);
        Redo redo = forced ? Redo::All : RedoBelow(e.node, node);
        e.node = node;
        e.active = true;
        return redo;
    }

    // An object unchanged under a parent (or a canvas) that moved only on screen: its rectangle and
    // placement in the canvas stand as they were worked out, and the rest follows as in _Lay.
    [[gnu::noinline]] static Redo _Reproject(GameObject& object, const UiNode* parent, const UiNode* root,
                                             LayoutEntry& e) {
        Parts parts;
        Collect(object, parts);
        UiNode node = root ? *root : *parent;
        if (parent) {
            node.object = &object;
            node.rect = parts.rect;
            node.localRect = e.node.localRect;
            node.toCanvas = e.node.toCanvas;
        }
        Project(node, parent, parts);
        Redo redo = RedoBelow(e.node, node);
        e.node = node;
        return redo;
    }

    std::vector<LayoutEntry>& _entries;
    UiVisitor* _visitor;
    size_t _next = 0;
};

// An overlay canvas covers the screen; its Transform is driven so that the world positions of the
// elements below are screen pixels.
void PrepareOverlay(Canvas& canvas, RectTransform& rect, glm::vec2 screen, UiLayoutRecord& record,
                    UiProjection& projection, UiNode& root) {
    UiLayoutRecord::ScaleInputs inputs;
    bool sameComponents =
        !record.entries.empty() && SameComponents(canvas.gameObject(), record.entries.front());
    inputs.scaler = sameComponents ? record.scale.scaler : canvas.GetComponent<CanvasScaler>();
    inputs.scaled = inputs.scaler && inputs.scaler->enabled();
    inputs.screen = screen;
    if (inputs.scaled) {
        inputs.reference = inputs.scaler->referenceResolution;
        inputs.match = inputs.scaler->matchWidthOrHeight;
    }
    if (!(inputs == record.scale)) {
        record.scaleFactor = inputs.scaled ? inputs.scaler->ScaleFactorFor(screen) : 1.0f;
        record.scale = inputs;
    }
    float scale = record.scaleFactor;
    canvas.SetLayoutScale(scale, screen);
    projection.centre = screen * 0.5f;
    projection.scale = scale;
    Transform& t = canvas.transform();
    glm::vec3 position{screen * 0.5f, 0.0f}, localScale{scale, scale, 1.0f};
    if (t.localPosition() != position) t.SetLocalPosition(position);
    if (t.localScale() != localScale) t.SetLocalScale(localScale);
    glm::vec2 size = screen / scale;
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetAnchoredPosition(screen * 0.5f);
    rect.SetSizeDelta(size);
    root.localRect = {-size * 0.5f, size * 0.5f};
}

// A world canvas is seen through its camera: its projection changes with the camera's placement,
// lens and screen, and with the canvas's own placement.
void PrepareWorld(Canvas& canvas, const RectTransform& rect, UiProjection& projection, UiNode& root) {
    canvas.SetLayoutScale(1.0f, glm::vec2(0.0f));
    projection.world = true;
    projection.camera = canvas.worldCamera.Get();
    if (projection.camera) {
        projection.canvasToClip =
            projection.camera->ViewProjectionMatrix() * canvas.transform().localToWorldMatrix();
        projection.screen = projection.camera->ScreenSize();
    }
    root.localRect = {-rect.pivot() * rect.sizeDelta(), (glm::vec2(1.0f) - rect.pivot()) * rect.sizeDelta()};
}

}  // namespace

void LayoutCanvas(Canvas& canvas, glm::vec2 screen, UiVisitor* visitor) {
    GameObject& object = canvas.gameObject();
    RectTransform& rect = EnsureRectTransform(object);
    UiLayoutRecord& record = canvas.layoutRecord();
    UiProjection projection;
    UiNode root;
    root.object = &object;
    root.rect = &rect;
    root.projection = &record.projection;
    if (canvas.renderMode == RenderMode::WorldSpace)
        PrepareWorld(canvas, rect, projection, root);
    else
        PrepareOverlay(canvas, rect, screen, record, projection, root);
    // A world canvas's projection moves only what is on screen; an overlay's sizes the canvas too.
    Redo redo = Redo::Nothing;
    if (!(projection == record.projection)) redo = projection.world ? Redo::Screen : Redo::All;
    record.projection = projection;
    if (!record.entries.empty() && !(record.entries.front().node.localRect == root.localRect)) redo = Redo::All;
    CanvasPass(record, visitor).Run(object, root, redo);
}

}  // namespace engine
