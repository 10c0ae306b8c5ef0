// The engine's UI: keeps the live canvases and controls, lays them out from the screen size, runs
// the pointer over them once per frame (presses, drags, clicks on release), answers ray casts, and
// builds the draw list the renderer puts over the 3D scene. Every touch also reaches the input
// layer's pan gesture; game code that must ignore touches over the UI asks Raycast itself.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Canvas;
class ComponentRegistry;
class Engine;
class Font;
class GameObject;
class Graphic;
class Selectable;
class RectTransform;
class UiBehaviour;
class UiVisitor;

struct UiRaycastHit {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
};

class UiSystem {
public:
    // A drag starts once the pointer has moved this far from the press, screen pixels.
    static constexpr float kDragThreshold = 10.0f;

    // Any button clicked, before its own onClick runs (the game's tap sound listens here).
    Event<> onAnyButtonClick;

    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static void RegisterTypes(ComponentRegistry& registry);

    // Frame phase, after the input gestures and before Update: this frame's pointer press, drag or
    // release, then the layout (rectangles, driven transforms, tints) game code reads in Update.
    // World canvases only show things in the scene: in a run that draws no frames they are left
    // out of this layout, and are laid out by the walks that need them (ray casts, a click's
    // point, draw lists, Layout).
    void Update();
    // Places every element from the current screen size.
    void Layout();

    // The graphics under a screen point that take ray casts, top-most first: active, enabled,
    // raycastTarget on, not under a canvas group that lets ray casts through, inside any clip.
    std::vector<UiRaycastHit> Raycast(glm::vec2 screenPoint);
    void Raycast(glm::vec2 screenPoint, std::vector<UiRaycastHit>& out);
    bool IsOverUi(glm::vec2 screenPoint);

    // The UI element at a scene path ("Canvas/MenuHome/ButtonPlay"), active or not; the canvas
    // may sit anywhere in the scene. nullptr when there is none.
    RectTransform* FindElement(const std::string& path) const;
    // The screen centre of the active UI element at a scene path; empty when there is none.
    // Scripted clicks tap there.
    std::optional<glm::vec2> ScreenPointOf(const std::string& path);

    // Lays out and fills `out` (cleared first), canvases in drawing order.
    void BuildDrawList(UiDrawList& out);
    // The same into a list kept here; valid until the next call.
    const UiDrawList& BuildDrawList();

    // A font of content/fonts by file name without ".ttf", loaded on first use; nullptr (logged
    // once) when it cannot be loaded.
    const Font* GetFont(const std::string& name);
    // Starts baking every font of content/fonts on worker threads (where there are threads), so
    // that the first frame with text does not wait for them; GetFont takes them when they are done.
    void PrefetchFonts();

    // Called by canvases when they are enabled; dead or disabled ones drop out.
    void AddCanvas(Canvas& canvas);

private:
    void _Walk(UiVisitor* visitor, bool worldCanvases = true);
    void _SortCanvases();
    // The first control of type T on the top-most hit's object or above it.
    template <class T>
    T* _HandlerAt(glm::vec2 screenPoint);
    void _Press(glm::vec2 p);
    void _Hold(glm::vec2 p, glm::vec2 delta);
    void _Release(glm::vec2 p);
    // The pressed control shows its pressed tint while the pointer is over it.
    void _SetPressedOver(bool over);

    Engine& _engine;
    std::vector<Ref<Canvas>> _canvases;                                // in drawing order after _SortCanvases
    struct FontBake {
        std::unique_ptr<Font> font;  // null: failed, for `error`
        std::string error;
    };
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;  // null: failed to load
    std::map<std::string, std::future<FontBake>, std::less<>> _baking;  // fonts of PrefetchFonts
    UiDrawList _drawList;
    std::vector<UiRaycastHit> _hits;  // scratch, keeps its capacity

    // The pointer's press: the control that took it, the drag handler above the pressed element,
    // and whether a release there still counts as a click.
    Ref<Selectable> _pressed;
    Ref<UiBehaviour> _dragHandler;
    glm::vec2 _pressPoint{0.0f};
    bool _pointerDown = false;
    bool _dragging = false;
};

}  // namespace engine
