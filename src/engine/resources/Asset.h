// Assets loaded by path from content/Resources: the base class, text assets and data assets.
// Each asset type names its kind and file extensions; Resources loads and caches them.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Reflector;

class Asset : public Object {
public:
    ~Asset() override = default;
    // The resource path it was loaded from ("Maps/Map0") and its file name without extension.
    const std::string& path() const { return _path; }
    const std::string& name() const { return _name; }
    void SetOrigin(std::string path, std::string name) {
        _path = std::move(path);
        _name = std::move(name);
    }

private:
    std::string _path;
    std::string _name;
};

// A file's text (.txt or .json), for tables and records read by game code.
class TextAsset : public Asset {
public:
    static constexpr const char* kAssetKind = "text";
    std::string text;
};

// A JSON file with a "type" naming a registered data type, fields read through Reflect.
class DataAsset : public Asset {
public:
    static constexpr const char* kAssetKind = "data asset";
    virtual const char* TypeName() const = 0;
    virtual void Reflect(Reflector&) {}
    // Runs once the fields are read (derived tables, checks).
    virtual void OnLoaded() {}
    // True for assets whose file must give every field: a missing one is a content error.
    virtual bool RequiresEveryField() const { return false; }
};

#define ENGINE_DATA_ASSET(Type)                     \
public:                                             \
    static constexpr const char* kTypeName = #Type; \
    const char* TypeName() const override { return kTypeName; }

}  // namespace engine
