// A description from which the scene builds an object tree. Code builds templates with a
// function (tests, samples); content templates are read from JSON files.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class Template : public Object {
public:
    ~Template() override = default;
    virtual const std::string& name() const = 0;
    // Creates the objects and components under `parent` without running any hook; the scene
    // runs Awake and OnEnable afterwards. Returns the root, or nullptr after logging an error.
    virtual GameObject* Build(Scene& scene, Transform* parent) const = 0;
};

// A template whose tree is made by a function; the function receives the new root.
class CodeTemplate : public Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    CodeTemplate(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& name() const override { return _name; }
    GameObject* Build(Scene& scene, Transform* parent) const override;

private:
    std::string _name;
    Builder _builder;
};

// A template that copies a live object tree (as Instantiate of a live object does, without hooks).
// Lets code that takes templates be handed an object of the scene; it builds nothing once that
// object is gone.
class ObjectTemplate : public Template {
public:
    explicit ObjectTemplate(GameObject& source);

    const std::string& name() const override { return _name; }
    GameObject* Build(Scene& scene, Transform* parent) const override;
    GameObject* source() const { return _source.Get(); }

private:
    Ref<GameObject> _source;
    std::string _name;
};

}  // namespace engine
