// Child lookup and creation, layers and component lookups on scene objects. A lookup asked
// to assert logs "<object> do not have object <name>" when it finds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"

namespace Zolva {

class ZolvaObjectExtensions {
public:
    // The first direct child named `n`, or nullptr.
    static engine::GameObject* GetChildObjectByName(engine::GameObject& that, std::string_view n,
                                                    bool assertFound = false);
    // Depth first: each child in order, then the first match inside it; or nullptr.
    static engine::GameObject* GetChildObjectByNameRec(engine::GameObject& that, std::string_view n,
                                                       bool assertFound = false);
    // Every descendant named `n`, depth first (matches inside matches included).
    static std::vector<engine::GameObject*> GetChildObjectsByNameRec(engine::GameObject& that,
                                                                     std::string_view n);
    // The first direct child whose name starts with `start`, or nullptr.
    static engine::GameObject* GetChildObjectByNameStart(engine::GameObject& that, std::string_view start,
                                                         bool assertFound = false);

    // A new empty object named `n` under `that`, keeping its world placement (the world origin).
    static engine::GameObject& AddChildObject(engine::GameObject& that, const std::string& n);
    // The same, named after T when `n` is empty, with a new T on it; returns the component.
    template <class T>
    static T& AddChildObject(engine::GameObject& that, const std::string& n = "") {
        return AddChildObject(that, n.empty() ? std::string(T::kTypeName) : n).template AddComponent<T>();
    }

    // Sets the layer of `that` and of everything below it.
    static void SetLayerRec(engine::GameObject& that, int layer);

    // Component lookups that log "<object> do not have component <type>" when nothing is found.
    template <class T>
    static T* GetComponentAssert(engine::GameObject& that) {
        return _Checked(that, that.GetComponent<T>(), T::kTypeName);
    }
    template <class T>
    static T* GetComponentInChildrenAssert(engine::GameObject& that, bool includeInactive = false) {
        return _Checked(that, that.GetComponentInChildren<T>(includeInactive), T::kTypeName);
    }
    template <class T>
    static T* GetComponentInParentAssert(engine::GameObject& that) {
        return _Checked(that, that.GetComponentInParent<T>(), T::kTypeName);
    }

private:
    template <class T>
    static T* _Checked(engine::GameObject& that, T* found, const char* typeName) {
        if (!found) _LogMissing(that, " do not have component ", typeName);
        return found;
    }
    static void _LogMissing(engine::GameObject& that, const char* what, std::string_view n);
};

}  // namespace Zolva
