// Position, rotation and scale of a game object and its place in the hierarchy.
// World axes: x right, y up, z forward (left-handed). World values are cached and
// recomputed lazily; a change marks the whole subtree stale.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner);

    GameObject& gameObject() const { return *_gameObject; }

    // Hierarchy. Children are kept in order; SetParent appends at the end.
    Transform* parent() const { return _parent; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Keeps the world placement when keepWorld is true, else keeps the local values.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by a "a/b/c" path of child names, or nullptr.
    Transform* Find(std::string_view path) const;
    Transform& root();

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    // The local placement of another transform, to the bit: its rotation is already unit length
    // and is taken as it is (normalising it again can move its last bits).
    void CopyLocalPlacement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // Axes of the world rotation. Setting one aims that axis, as the platform did:
    // up and right by the shortest turn from the world axis, forward by a look rotation.
    glm::vec3 up() const;
    glm::vec3 forward() const;
    glm::vec3 right() const;
    void SetUp(const glm::vec3& direction);
    void SetForward(const glm::vec3& direction);
    void SetRight(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    // Changes whenever the world placement may have changed since it was last read (a change of
    // this transform or of a parent), so that values worked out from it can be kept meanwhile.
    uint32_t version() const { return _version; }
    // Set by a change of this object or of anything below it (a placement, the activity, the
    // components and their enabled flags, the children, a UI component's laid-out fields), on
    // the changed transform and up its chain to the first one already marked. The UI layout
    // clears the marks of what it has caught up with and passes over an unmarked subtree.
    bool changedBelow() const { return _changedBelow; }
    void MarkChanged() {
        if (!_changedBelow) _MarkChangedUp();
    }
    void SetChangedBelow(bool changed) { _changedBelow = changed; }
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& offset, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});

private:
    friend class Scene;
    void _MarkDirty(bool turned = true);
    void _MarkChangedUp();
    void _DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 _worldInverse{1.0f};  // inverse of _world, kept until the placement changes
    mutable bool _dirty = true;          // _world is stale
    mutable bool _rotationDirty = true;  // _worldRotation is stale
    mutable bool _inverseDirty = true;  // always set with _dirty
    bool _changedBelow = true;           // see changedBelow()
    uint32_t _version = 0;
};

// Rotation helpers with the platform's conventions (degrees; z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace engine
