// Reflection: each component and data asset lists its fields once, in declaration order, in
// `void Reflect(Reflector& r) { r("attack", attack); ... }`. Readers, writers, the cloner and
// the content checker are Reflectors. A null field name means "the current list element".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Reflector;
class Resources;

// Names of an enumeration's values, for content that writes names instead of numbers.
struct EnumInfo {
    const char* typeName;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& out) const;
};

// Specialise to give an enumeration its names; the default has none (numbers only).
template <class E>
struct EnumNames {
    static const EnumInfo* Get() { return nullptr; }
};

// Type-erased access to a Ref<T> field.
class RefAccess {
public:
    virtual ~RefAccess() = default;
    virtual Object* Get() const = 0;
    // Points the field at `object` (or its transform, or its component of `typeName`, or its
    // first component of the field's type). False when nothing there fits the field.
    virtual bool SetFrom(GameObject* object, std::string_view typeName) = 0;
    virtual void SetRaw(Object* target) = 0;
    // A setter that stays valid after this access object is gone (for deferred resolution).
    virtual std::function<bool(GameObject*, std::string_view)> DeferredSetter() = 0;
};

// Type-erased access to a std::vector<T> field, or to a std::optional<std::vector<T>> field whose
// "no list" is written as null.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t index, Reflector& r) = 0;
    virtual bool IsNull() const { return false; }
    // A plain list has no "no list": null reads as empty.
    virtual void SetNull() { Resize(0); }
};

// A field type that reflects itself (asset references and the like).
template <class T>
concept SelfReflectingField = requires(T& t, Reflector& r, const char* name) { t.ReflectField(r, name); };

// A nested record: anything with a Reflect(Reflector&) member.
template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

class Reflector {
public:
    virtual ~Reflector() = default;

    void operator()(const char* name, bool& v) { Bool(name, v); }
    void operator()(const char* name, int& v) { Int(name, v); }
    void operator()(const char* name, float& v) { Float(name, v); }
    void operator()(const char* name, std::string& v) { String(name, v); }
    void operator()(const char* name, glm::vec2& v) { Floats(name, &v.x, 2); }
    void operator()(const char* name, glm::vec3& v) { Floats(name, &v.x, 3); }
    void operator()(const char* name, glm::vec4& v) { Floats(name, &v.x, 4); }
    void operator()(const char* name, glm::quat& v) { Rotation(name, v); }

    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        int i = static_cast<int>(v);
        Enum(name, i, EnumNames<E>::Get());
        v = static_cast<E>(i);
    }

    template <class T>
    void operator()(const char* name, Ref<T>& v);

    template <class T>
    void operator()(const char* name, std::vector<T>& v);

    template <class T>
    void operator()(const char* name, std::optional<std::vector<T>>& v);

    template <Reflectable T>
    void operator()(const char* name, T& v) {
        Record(name, [&v](Reflector& r) { v.Reflect(r); });
    }

    template <SelfReflectingField T>
    void operator()(const char* name, T& v) {
        v.ReflectField(*this, name);
    }

    // Where asset references are loaded from while reading; nullptr for writers.
    virtual Resources* resources() const { return nullptr; }

    // Fields kept by a custom type (asset references and the like) call these directly.
    virtual void Bool(const char* name, bool& v) = 0;
    virtual void Int(const char* name, int& v) = 0;
    virtual void Float(const char* name, float& v) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    virtual void Floats(const char* name, float* v, int count) = 0;
    // Rotations are written as Euler degrees.
    virtual void Rotation(const char* name, glm::quat& v) = 0;
    virtual void Enum(const char* name, int& v, const EnumInfo* info) = 0;
    virtual void Reference(const char* name, RefAccess& ref) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Record(const char* name, const std::function<void(Reflector&)>& body) = 0;
    // Asset reference: a resource path, and a callback that loads it (resolved by the reader).
    virtual void Asset(const char* name, std::string& path, const char* assetKind) = 0;
};

// ---- Ref<T> and std::vector<T> adaptors ------------------------------------------------------

bool ComponentTypeIs(const Component& c, std::string_view typeName);
// "[3]" gives 3; anything else -1.
int ParseIndexSegment(std::string_view segment);

template <class T>
class RefAccessOf final : public RefAccess {
public:
    explicit RefAccessOf(Ref<T>& ref) : _ref(&ref) {}
    Object* Get() const override { return _ref->Get(); }
    bool SetFrom(GameObject* object, std::string_view typeName) override { return Assign(*_ref, object, typeName); }
    void SetRaw(Object* target) override { *_ref = Ref<T>(dynamic_cast<T*>(target)); }
    std::function<bool(GameObject*, std::string_view)> DeferredSetter() override {
        Ref<T>* ref = _ref;
        return [ref](GameObject* o, std::string_view type) { return Assign(*ref, o, type); };
    }
    static bool Assign(Ref<T>& ref, GameObject* object, std::string_view typeName);

private:
    Ref<T>* _ref;
};

template <class T>
class ListAccessOf final : public ListAccess {
public:
    explicit ListAccessOf(std::vector<T>& list) : _list(&list) {}
    size_t Size() const override { return _list->size(); }
    void Resize(size_t n) override { _list->resize(n); }
    void VisitElement(size_t index, Reflector& r) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = (*_list)[index];
            r(nullptr, b);
            (*_list)[index] = b;
        } else {
            r(nullptr, (*_list)[index]);
        }
    }

private:
    std::vector<T>* _list;
};

template <class T>
class OptionalListAccessOf final : public ListAccess {
public:
    explicit OptionalListAccessOf(std::optional<std::vector<T>>& list) : _list(&list) {}
    size_t Size() const override { return *_list ? (*_list)->size() : 0; }
    void Resize(size_t n) override {
        if (!*_list) _list->emplace();
        (*_list)->resize(n);
    }
    void VisitElement(size_t index, Reflector& r) override { ListAccessOf<T>(**_list).VisitElement(index, r); }
    bool IsNull() const override { return !_list->has_value(); }
    void SetNull() override { _list->reset(); }

private:
    std::optional<std::vector<T>>* _list;
};

template <class T>
void Reflector::operator()(const char* name, Ref<T>& v) {
    RefAccessOf<T> access(v);
    Reference(name, access);
}

template <class T>
void Reflector::operator()(const char* name, std::vector<T>& v) {
    ListAccessOf<T> access(v);
    List(name, access);
}

template <class T>
void Reflector::operator()(const char* name, std::optional<std::vector<T>>& v) {
    OptionalListAccessOf<T> access(v);
    List(name, access);
}

}  // namespace engine

#include "engine/scene/GameObject.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
bool RefAccessOf<T>::Assign(Ref<T>& ref, GameObject* object, std::string_view typeName) {
    if (!object) {
        ref = nullptr;
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        ref = Ref<T>(object);
        return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref = Ref<T>(&object->transform());
        return true;
    } else {
        int index = ParseIndexSegment(typeName);
        const auto& list = object->components();
        for (size_t k = 0; k < list.size(); ++k) {
            const Component& c = *list[k];
            if (index >= 0 ? static_cast<int>(k) != index : !typeName.empty() && !ComponentTypeIs(c, typeName))
                continue;
            if (T* t = dynamic_cast<T*>(list[k].get())) {
                ref = Ref<T>(t);
                return true;
            }
        }
        return false;
    }
}

}  // namespace engine
