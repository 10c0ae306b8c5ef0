// Component types by name, so content files and the cloner can create them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        _factories[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) { _factories[std::move(name)] = std::move(factory); }
    // nullptr when the type is unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const { return _factories.find(typeName) != _factories.end(); }
    // The factory of a type, or nullptr; it stays valid (and follows a new Register of the same
    // name) as long as the registry lives.
    const Factory* Find(std::string_view typeName) const {
        auto it = _factories.find(typeName);
        return it == _factories.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace engine
