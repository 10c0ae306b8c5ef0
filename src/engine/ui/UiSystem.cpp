#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/app/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

class RaycastVisitor final : public UiVisitor {
public:
    RaycastVisitor(glm::vec2 point, std::vector<UiRaycastHit>& out) : _point(point), _out(out) {}
    void Visit(const UiNode& node, Graphic& g) override {
        if (g.raycastTarget && node.blocksRaycasts && g.HitTest(node, _point))
            _out.push_back({Ref<GameObject>(node.object), Ref<Graphic>(&g)});
    }

private:
    glm::vec2 _point;
    std::vector<UiRaycastHit>& _out;
};

class DrawVisitor final : public UiVisitor {
public:
    explicit DrawVisitor(UiDrawList& out) : _out(out) {}
    void Visit(const UiNode& node, Graphic& g) override { g.Draw(node, _out); }

private:
    UiDrawList& _out;
};

// Whether a canvas is on `t` or above it (GetComponentInParent<Canvas> without a cast per component).
bool CanvasAtOrAbove(const Transform* t) {
    for (; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->AsCanvas()) return true;
    return false;
}

// World canvases draw under overlay ones; then by sorting order.
bool DrawsBefore(const Canvas& a, const Canvas& b) {
    bool aWorld = a.renderMode == RenderMode::WorldSpace, bWorld = b.renderMode == RenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    return a.sortingOrder < b.sortingOrder;
}

// The first active, enabled component of type T (and passing `accept`) on `object` or above it.
template <class T, class Accept>
T* FindUp(GameObject* object, Accept accept) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(c.get());
                found && found->isActiveAndEnabled() && accept(*found))
                return found;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    RegisterTypes(engine.components);
    engine.input.scripted.SetClickResolver([this](const std::string& path) { return ScreenPointOf(path); });
}

UiSystem::~UiSystem() = default;

void UiSystem::RegisterTypes(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<Toggle>();
    registry.Register<ScrollRect>();
    registry.Register<LayoutGroup>();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), Ref<Canvas>(canvas)) == _canvases.end())
        _canvases.emplace_back(canvas);
}

// Drops dead and disabled canvases (enabling one adds it again), then orders the rest for drawing.
// An insertion sort: the list is short and this runs several times a frame without allocating.
void UiSystem::_SortCanvases() {
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c || !c->isActiveAndEnabled(); });
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t k = i; k > 0 && DrawsBefore(*_canvases[k], *_canvases[k - 1]); --k)
            std::swap(_canvases[k], _canvases[k - 1]);
}

void UiSystem::_Walk(UiVisitor* visitor, bool worldCanvases) {
    _SortCanvases();
    glm::vec2 screen{_engine.platform.screenWidth(), _engine.platform.screenHeight()};
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas& canvas = *ref;
        // A canvas inside another is laid out as part of it.
        if (CanvasAtOrAbove(canvas.transform().parent())) continue;
        if (canvas.renderMode == RenderMode::WorldSpace && (!canvas.worldCamera || !worldCanvases)) continue;
        LayoutCanvas(canvas, screen, visitor);
    }
}

void UiSystem::Layout() {
    _Walk(nullptr);
}

void UiSystem::Raycast(glm::vec2 point, std::vector<UiRaycastHit>& out) {
    out.clear();
    RaycastVisitor visitor(point, out);
    _Walk(&visitor);
    std::reverse(out.begin(), out.end());
}

std::vector<UiRaycastHit> UiSystem::Raycast(glm::vec2 point) {
    std::vector<UiRaycastHit> out;
    Raycast(point, out);
    return out;
}

bool UiSystem::IsOverUi(glm::vec2 point) {
    Raycast(point, _hits);
    return !_hits.empty();
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    DrawVisitor visitor(out);
    _Walk(&visitor);
}

const UiDrawList& UiSystem::BuildDrawList() {
    BuildDrawList(_drawList);
    return _drawList;
}

RectTransform* UiSystem::FindElement(const std::string& path) const {
    GameObject* object = _engine.scene.Find(path);
    size_t slash = path.find('/');
    // A canvas that is not a root: its name anywhere, the rest of the path below it.
    if (!object && slash != std::string::npos)
        if (GameObject* first = _engine.scene.Find(path.substr(0, slash)))
            if (Transform* t = first->transform().Find(std::string_view(path).substr(slash + 1)))
                object = &t->gameObject();
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

std::optional<glm::vec2> UiSystem::ScreenPointOf(const std::string& path) {
    RectTransform* rect = FindElement(path);
    if (!rect || !rect->gameObject().activeInHierarchy()) return std::nullopt;
    auto* canvas = rect->GetComponentInParent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    Layout();
    return rect->screenRect().center();
}

const Font* UiSystem::GetFont(const std::string& name) {
    auto it = _fonts.find(name);
    if (it != _fonts.end()) return it->second.get();
    std::unique_ptr<Font>& slot = _fonts[name];
    if (name.empty() || !Resources::IsSafePath(name) || name.find('/') != std::string::npos) {
        _engine.log.Error("UiSystem : refused font name '" + name + "'");
        return nullptr;
    }
    bool loaded = false;
    if (auto baking = _baking.find(name); baking != _baking.end()) {
        FontBake bake = baking->second.get();
        _baking.erase(baking);
        loaded = bake.font != nullptr;
        if (loaded)
            slot = std::move(bake.font);
        else
            _engine.log.Error(bake.error);
    } else {
        auto font = std::make_unique<Font>();
        loaded = font->Load(_engine.resources.contentRoot() / "fonts" / (name + ".ttf"), _engine.log);
        if (loaded) slot = std::move(font);
    }
    if (!loaded) _engine.log.Error("UiSystem : texts in font '" + name + "' are not drawn");
    return slot.get();
}

void UiSystem::PrefetchFonts() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)  // else each font bakes when first used
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_engine.resources.contentRoot() / "fonts", ec)) {
        const std::filesystem::path& file = entry.path();
        std::string name = file.stem().string();
        if (file.extension() != ".ttf" || _fonts.count(name) || _baking.count(name)) continue;
        try {
            _baking[name] = std::async(std::launch::async, [file] {
                FontBake bake{std::make_unique<Font>(), ""};
                if (!bake.font->Load(file, bake.error)) bake.font.reset();
                return bake;
            });
        } catch (const std::system_error&) {
            _baking.erase(name);  // no thread to spare: GetFont bakes it when it is first used
        }
    }
#endif
}

// ---- pointer ----------------------------------------------------------------------------------

template <class T>
T* UiSystem::_HandlerAt(glm::vec2 p) {
    Raycast(p, _hits);
    if (_hits.empty()) return nullptr;
    return FindUp<T>(_hits.front().gameObject.Get(), [](const T&) { return true; });
}

void UiSystem::Update() {
    const Input& in = _engine.input;
    glm::vec2 p = in.mousePosition();
    bool pressing = in.GetMouseButtonDown(0);
    bool holding = !pressing && _pointerDown && in.GetMouseButton(0);
    bool releasing = _pointerDown && in.GetMouseButtonUp(0);
    // The pointer works on this frame's rectangles (game code may have moved things since the
    // last pass); the layout after it shows what it changed. A hold that neither drags nor keeps a
    // press looks at no rectangle, and a pass is the same whether one runs before it or not.
    bool needsRects = pressing || releasing || (holding && (_dragHandler || _pressed));
    if (needsRects) Layout();
    if (pressing) _Press(p);
    if (holding) _Hold(p, in.mouseDelta());
    if (releasing) _Release(p);
    _Walk(nullptr, _engine.renderer->drawsFrames());
}

void UiSystem::_Press(glm::vec2 p) {
    _pointerDown = true;
    _pressPoint = p;
    _dragging = false;
    _SetPressedOver(false);  // a press that never saw its release
    Raycast(p, _hits);
    GameObject* top = _hits.empty() ? nullptr : _hits.front().gameObject.Get();
    _pressed = FindUp<Selectable>(top, [](const Selectable&) { return true; });
    _dragHandler = FindUp<UiBehaviour>(top, [](const UiBehaviour& b) { return b.HandlesDrag(); });
    _SetPressedOver(true);
    if (Selectable* s = _pressed.Get(); s && s->IsInteractable()) s->OnUiPress(p);
}

void UiSystem::_Hold(glm::vec2 p, glm::vec2 delta) {
    UiBehaviour* handler = _dragHandler.Get();
    bool handlerIsPressed = handler && handler == static_cast<UiBehaviour*>(_pressed.Get());
    if (!_dragging && handler && (handlerIsPressed || glm::length(p - _pressPoint) >= kDragThreshold)) {
        _dragging = true;
        // Dragging the list that holds a button: the press is no longer a click.
        if (!handlerIsPressed) {
            _SetPressedOver(false);
            _pressed.Reset();
        }
    }
    if (_dragging && handler && handler->isActiveAndEnabled()) handler->OnUiDrag(p, delta);
    if (_pressed) _SetPressedOver(_HandlerAt<Selectable>(p) == _pressed.Get());
}

void UiSystem::_Release(glm::vec2 p) {
    _SetPressedOver(false);
    Selectable* pressed = _pressed.Get();
    _pressed.Reset();
    _dragHandler.Reset();
    _pointerDown = false;
    _dragging = false;
    if (pressed && pressed->IsInteractable() && _HandlerAt<Selectable>(p) == pressed) pressed->OnUiClick();
}

void UiSystem::_SetPressedOver(bool over) {
    if (Selectable* s = _pressed.Get()) s->SetPressedLook(over);
}

}  // namespace engine
