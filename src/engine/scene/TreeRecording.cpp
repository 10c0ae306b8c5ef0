/*
 * Flattens an object tree into arrays and plays it back as a new tree. Record walks the tree
 * depth-first while a Recorder appends the components' reflected fields to one value list; Build
 * creates the objects in the same order while a Player hands those values back. Values are found
 * by position alone, since both visitors ignore field names, so the two must handle each kind of
 * field alike. References are stored as places in the tree and set only after the last object is
 * made, because a target may come later than the field pointing at it.
 */
#include "engine/scene/TreeRecording.h"

#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using Value = TreeRecording::Value;
using Target = TreeRecording::Target;

// Writes every field's value as it stands, in Reflect order.
class Recorder final : public Reflector {
public:
    Recorder(std::vector<Value>& out, const std::unordered_map<const GameObject*, uint32_t>& places)
        : _out(out), _places(places) {}

    // Set when a field cannot be recorded; Record checks it after each component and gives up the
    // whole recording.
    bool failed = false;

    void Bool(const char*, bool& v) override { _out.emplace_back(v); }
    void Int(const char*, int& v) override { _out.emplace_back(v); }
    void Float(const char*, float& v) override { _out.emplace_back(v); }
    void String(const char*, std::string& v) override { _out.emplace_back(v); }
    void Floats(const char*, float* v, int count) override {
        // The values travel in one vec4, so more than four cannot be kept; two floats 1 and 2 are
        // stored as (1, 2, 0, 0).
        if (count < 0 || count > 4) {
            failed = true;
            return;
        }
        glm::vec4 packed(0.0f);
        for (int i = 0; i < count; ++i) packed[i] = v[i];
        _out.emplace_back(packed);
    }
    void Rotation(const char*, glm::quat& v) override { _out.emplace_back(v); }
    void Enum(const char*, int& v, const EnumInfo*) override { _out.emplace_back(v); }
    void Reference(const char*, RefAccess& ref) override {
        Object* target = ref.Get();
        if (!target) {
            _out.emplace_back(TreeRecording::Null{});
            return;
        }
        Target t;
        const GameObject* object = dynamic_cast<const GameObject*>(target);
        // A transform is stored as its object with component -1, the same target as the object
        // itself; the field's own setter tells them apart on playback.
        if (const auto* transform = dynamic_cast<const Transform*>(target)) {
            object = &transform->gameObject();
        } else if (const auto* component = dynamic_cast<const Component*>(target)) {
            object = &component->gameObject();
            const auto& list = object->components();
            for (size_t k = 0; k < list.size(); ++k)
                if (list[k].get() == component) t.component = static_cast<int>(k);
            // A component missing from its object's list has no index to store, so it is refused
            // like a target outside the tree.
            if (t.component < 0) object = nullptr;
        }
        auto place = object ? _places.find(object) : _places.end();
        if (place == _places.end()) {
            failed = true;  // outside the tree
            return;
        }
        t.object = place->second;
        _out.emplace_back(t);
    }
    void List(const char*, ListAccess& list) override {
        if (list.IsNull()) {
            _out.emplace_back(TreeRecording::Null{});
            return;
        }
        size_t n = list.Size();
        // The size goes ahead of the elements so that playback can resize first: a list of three
        // ints takes four values, ListSize{3} and then the ints.
        _out.emplace_back(TreeRecording::ListSize{n});
        for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    }
    // Nested fields follow inline with no marker, so Player::Record must also add no read of its
    // own.
    void Record(const char*, const std::function<void(Reflector&)>& body) override { body(*this); }
    void Asset(const char*, std::string& path, const char*) override { _out.emplace_back(path); }

private:
    std::vector<Value>& _out;
    const std::unordered_map<const GameObject*, uint32_t>& _places;
};

// A reference of a copy, pointed at its target once every object exists.
struct PendingRef {
    std::function<bool(GameObject*, std::string_view)> set;
    Target target;
};

// Sets every field from the recorded values, in the same Reflect order.
class Player final : public Reflector {
public:
    Player(const std::vector<Value>& values, Resources* resources, std::vector<PendingRef>& refs)
        : _values(values), _resources(resources), _refs(refs) {}

    // Build sets this to each component's first value, so a component that is left out does not
    // shift the values of those after it.
    size_t next = 0;
    bool failed = false;  // a value of another kind than the field: the recording does not fit

    Resources* resources() const override { return _resources; }

    void Bool(const char*, bool& v) override { _Take(v); }
    void Int(const char*, int& v) override { _Take(v); }
    void Float(const char*, float& v) override { _Take(v); }
    void String(const char*, std::string& v) override { _Take(v); }
    void Floats(const char*, float* v, int count) override {
        glm::vec4 packed;
        if (!_Take(packed)) return;
        for (int i = 0; i < count && i < 4; ++i) v[i] = packed[i];
    }
    void Rotation(const char*, glm::quat& v) override { _Take(v); }
    void Enum(const char*, int& v, const EnumInfo*) override { _Take(v); }
    void Reference(const char*, RefAccess& ref) override {
        const Value* value = _Next();
        if (!value) return;
        // Null is applied at once, as it needs no object; a real target is queued for Resolve.
        if (std::holds_alternative<TreeRecording::Null>(*value))
            ref.SetRaw(nullptr);
        else if (const auto* t = std::get_if<Target>(value))
            _refs.push_back({ref.DeferredSetter(), *t});
        else
            failed = true;
    }
    void List(const char*, ListAccess& list) override {
        const Value* value = _Next();
        if (!value) return;
        if (std::holds_alternative<TreeRecording::Null>(*value)) {
            list.SetNull();
        } else if (const auto* n = std::get_if<TreeRecording::ListSize>(value)) {
            list.Resize(n->size);
            for (size_t i = 0; i < n->size && !failed; ++i) list.VisitElement(i, *this);
        } else {
            failed = true;
        }
    }
    void Record(const char*, const std::function<void(Reflector&)>& body) override { body(*this); }
    void Asset(const char*, std::string& path, const char*) override { _Take(path); }

private:
    // A failure sticks: no later field, in this component or the following ones, gets a value, and
    // those fields keep what they already had.
    const Value* _Next() {
        if (failed || next >= _values.size()) {
            failed = true;
            return nullptr;
        }
        return &_values[next++];
    }
    // The stored kind must match exactly, with no conversion: an int field refuses a recorded
    // float or bool. Enums are stored as int and asset paths as string, so they share those kinds.
    template <class T>
    bool _Take(T& field) {
        const Value* value = _Next();
        const T* v = value ? std::get_if<T>(value) : nullptr;
        if (!v) {
            failed = true;
            return false;
        }
        field = *v;
        return true;
    }

    const std::vector<Value>& _values;
    Resources* _resources;
    std::vector<PendingRef>& _refs;
};

// An object's index in `out` becomes its place. A root A with children B and C, and D under B,
// gives A, B, D, C at places 0 to 3.
void CollectDepthFirst(const GameObject& object, std::vector<const GameObject*>& out) {
    out.push_back(&object);
    for (const Transform* child : object.transform().children()) CollectDepthFirst(child->gameObject(), out);
}

// Points the field at its target in the copy as content paths do: the object (or its transform,
// for a transform field), or its component at the recorded index.
bool Resolve(const PendingRef& ref, const std::vector<GameObject*>& made) {
    GameObject* object = ref.target.object < made.size() ? made[ref.target.object] : nullptr;
    if (!object) return false;
    if (ref.target.component < 0) return ref.set(object, {});
    // Component 2 is asked for as "[2]", by index and not by type, so two components of one type
    // stay distinct.
    return ref.set(object, "[" + std::to_string(ref.target.component) + "]");
}

}  // namespace

std::unique_ptr<TreeRecording> TreeRecording::Record(const GameObject& root, const ComponentRegistry& registry) {
    std::vector<const GameObject*> objects;
    CollectDepthFirst(root, objects);
    // Places are given to the whole tree before any field is read, so a reference can point at an
    // object that comes later.
    std::unordered_map<const GameObject*, uint32_t> places;
    for (size_t i = 0; i < objects.size(); ++i) places[objects[i]] = static_cast<uint32_t>(i);
    auto recording = std::make_unique<TreeRecording>();
    recording->_registry = &registry;
    Recorder recorder(recording->_values, places);
    for (const GameObject* o : objects) {
        const Transform& t = o->transform();
        ObjectRecord r;
        r.name = o->name();
        // The root's parent lies outside the tree and is not looked up; at() finds the others
        // because the walk started at the root.
        r.parent = o == &root ? -1 : static_cast<int>(places.at(&t.parent()->gameObject()));
        r.active = o->activeSelf();
        r.layer = o->layer();
        r.position = t.localPosition();
        r.rotation = t.localRotation();
        r.scale = t.localScale();
        // Taken before this object's components are added. Objects with 2, 0 and 3 components
        // start at 0, 2 and 2.
        r.firstComponent = static_cast<uint32_t>(recording->_components.size());
        r.componentCount = static_cast<uint32_t>(o->components().size());
        r.childCount = static_cast<uint32_t>(t.children().size());
        for (const auto& c : o->components()) {
            ComponentRecord cr;
            cr.type = c->TypeName();
            cr.factory = registry.Find(cr.type);
            cr.enabled = c->enabled();
            // Must be read before Reflect appends this component's values, or playback would start
            // past them.
            cr.firstValue = static_cast<uint32_t>(recording->_values.size());
            if (!cr.factory) return nullptr;
            c->Reflect(recorder);
            if (recorder.failed) return nullptr;
            recording->_components.push_back(cr);
        }
        recording->_objects.push_back(std::move(r));
    }
    // Counted once here so that Build can reserve its list of pending references; null references
    // are not Targets and do not count.
    for (const Value& v : recording->_values)
        if (std::holds_alternative<Target>(v)) ++recording->_referenceCount;
    return recording;
}

GameObject* TreeRecording::Build(Scene& scene, Transform* parent, const ComponentRegistry& registry,
                                 Resources* resources, bool& exact) const {
    exact = true;
    if (_objects.empty()) return nullptr;
    std::vector<GameObject*> made(_objects.size(), nullptr);
    std::vector<PendingRef> refs;
    refs.reserve(_referenceCount);
    Player player(_values, resources, refs);
    // The recorded factories were found in _registry and are used only when the caller passes that
    // same registry; with another one, components are created by type name.
    const bool sameRegistry = &registry == _registry;
    for (size_t i = 0; i < _objects.size(); ++i) {
        // Parents come before their children, so `made` already holds the parent here; the
        // recorded root goes under the caller's `parent`.
        const ObjectRecord& r = _objects[i];
        // Hierarchy labels are given once to the whole copy, below.
        GameObject& o = scene._CreateObject(
            r.name, r.parent < 0 ? parent : &made[static_cast<size_t>(r.parent)]->transform(), false, r.childCount,
            r.componentCount);
        o.transform().CopyLocalPlacement(r.position, r.rotation, r.scale);
        o.SetActive(r.active);
        for (uint32_t k = 0; k < r.componentCount; ++k) {
            const ComponentRecord& cr = _components[r.firstComponent + k];
            std::unique_ptr<Component> c = sameRegistry ? (*cr.factory)() : registry.Create(cr.type);
            // A type the other registry cannot create is left out, and the rest of the copy is
            // still built.
            if (!c) {
                exact = false;
                continue;
            }
            player.next = cr.firstValue;
            // Fields and the enabled state are set before AddComponent, so the component joins its
            // object filled in, apart from the queued references.
            c->Reflect(player);
            if (!cr.enabled) c->SetEnabled(false);
            o.AddComponent(std::move(c));
        }
        o.SetLayer(r.layer);
        made[i] = &o;
    }
    scene._LabelSubtree(made.front()->transform());
    for (const PendingRef& ref : refs)
        if (!Resolve(ref, made)) exact = false;
    // A mismatch does not discard the copy: it is returned with `exact` false, and the caller has
    // to check that flag.
    if (player.failed) exact = false;
    return made.front();
}

}  // namespace engine
