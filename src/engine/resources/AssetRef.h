// A field that names an asset by resource path and holds it once loaded. Content writes the
// path ("Parts/Tips/Dash"); reading loads it through Resources; writing gives the path back.
#pragma once

#include <string>
#include <type_traits>

#include "engine/resources/Resources.h"
#include "engine/scene/Reflector.h"

namespace engine {

template <class T>
constexpr const char* AssetKindOf() {
    if constexpr (std::is_base_of_v<Template, T>)
        return JsonTemplate::kAssetKind;
    else if constexpr (std::is_same_v<T, TextAsset>)
        return TextAsset::kAssetKind;
    else if constexpr (std::is_base_of_v<DataAsset, T>)
        return DataAsset::kAssetKind;
    else
        return T::kAssetKind;
}

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string resourcePath) : path(std::move(resourcePath)) {}
    AssetRef(T* asset) : _target(asset) {}

    T* Get() const { return _target.Get(); }
    T* operator->() const { return _target.operator->(); }
    explicit operator bool() const { return _target.Get() != nullptr; }
    friend bool operator==(const AssetRef& a, std::nullptr_t) { return a.Get() == nullptr; }

    // Loads `path` now (code-built content).
    T* Resolve(Resources& resources) {
        _target = path.empty() ? nullptr : resources.Load<T>(path);
        return _target.Get();
    }

    void ReflectField(Reflector& r, const char* name) {
        if (path.empty() && _target) path = _PathOf(*_target.Get());
        r.Asset(name, path, AssetKindOf<T>());
        if (Resources* res = r.resources()) Resolve(*res);
    }

    std::string path;

private:
    static std::string _PathOf(const T& asset) {
        if constexpr (std::is_base_of_v<Asset, T>)
            return asset.path();
        else if constexpr (std::is_same_v<T, Template>)
            return dynamic_cast<const JsonTemplate*>(&asset) ? static_cast<const JsonTemplate&>(asset).path() : "";
        else
            return asset.path();
    }

    Ref<T> _target;
};

}  // namespace engine
