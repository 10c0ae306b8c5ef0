/*
 * Connects a component to its game object's transform, name and scene, and through it to the
 * engine's services. Nearly everything here dereferences that object, so the component must be
 * attached first; SetEnabled and isActiveAndEnabled also work before that.
 */
#include "engine/scene/Component.h"

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/sequence/Sequence.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before it is attached, a component only remembers the flag: there is no transform to mark
    // and no scene to tell.
    if (!_gameObject) return;
    _gameObject->transform().MarkChanged();
    _gameObject->scene()._OnEnabledChanged(*this);
}

Engine& Component::GetEngine() const { return _gameObject->engine(); }
const Time& Component::GetTime() const { return GetEngine().time; }
Log& Component::GetLog() const { return GetEngine().log; }
Random& Component::GetRandom() const { return GetEngine().random; }

void Component::Destroy(Object& target, float delay) const { _gameObject->scene().Destroy(target, delay); }

Sequence& Component::StartSequence() {
    Sequence& s = GetEngine().sequences.Create(*this);
    s.Start();
    return s;
}
Sequence& Component::MakeSequence() { return GetEngine().sequences.Create(*this); }
void Component::StopAllSequences() { GetEngine().sequences.StopOwner(*this); }

}  // namespace engine
