/*
 * Changes a scene node's state and tells what depends on it: the transform and the scene about
 * activity and new components, physics about layers.
 */
#include "engine/scene/GameObject.h"

#include "engine/app/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    for (auto& c : _components) c->MarkDestroyed();
}

Engine& GameObject::engine() const { return _scene->engine(); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _transform.MarkChanged();
    _scene->_RefreshActive(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32 || layer == _layer) return;
    _layer = layer;
    engine().physics.NoteLayerChanged();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the pointer is moved into the list; the component itself stays where it is, so
    // the reference remains good for the scene and the caller.
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _transform.MarkChanged();
    _scene->_OnComponentAdded(c);
    return c;
}

}  // namespace engine
