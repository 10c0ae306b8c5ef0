/*
 * Keeps a tree of local placements and works out world values from them on demand. Local setters
 * store their value, then _MarkDirty runs down the subtree marking cached world values stale and
 * MarkChanged runs up the parents for the UI layout; getters refill a cache by reading the
 * parent's first. World setters convert their input into the parent's space and end in a local
 * setter. A transform sits in its parent's _children or, without a parent, in the scene's _roots,
 * and the hierarchy methods edit whichever list applies.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kRight{1, 0, 0};

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. Values from 359.9999 up snap
// to 0, so rounding noise just below zero does not show as almost a full turn.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 359.9999f ? 0.0f : d;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, kRight);
    glm::quat qy = glm::angleAxis(r.y, kUp);
    glm::quat qz = glm::angleAxis(r.z, kForward);
    // The rightmost factor acts on a vector first, so this turns about z, then x, then y.
    // QuatToEuler depends on this order.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    // asin yields x only within -90..90 degrees, so angles may come back as another triple for the
    // same rotation: (100, 0, 0) returns as (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees cos(x) goes to zero, and with it both arguments of each atan2 below,
    // which would leave y and z to rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only the combined turn about the vertical is defined here: (90, 30, 10) comes back as
        // (90, 20, 0), and (-90, 30, 10) as (-90, 40, 0).
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // An up that is zero or parallel to forward spans no plane with it, and normalising the cross
    // product would divide by zero. World up takes its place, or world forward when the view
    // itself is nearly vertical.
    if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.99f ? kUp : kForward;
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    // Recomputed from the two unit axes, so the three columns are orthonormal even when the given
    // up leaned towards forward.
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::dot(from, from) < 1e-12f || glm::dot(to, to) < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

Transform::Transform(GameObject& owner) : Object(owner.Life()), _gameObject(&owner) {}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

void Transform::_MarkChangedUp() {
    // Stopping at the first marked transform assumes that its parents are marked too, so repeated
    // changes in one subtree cost little. Whoever clears marks must keep that true.
    for (Transform* t = this; t && !t->_changedBelow; t = t->_parent) t->_changedBelow = true;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list = _parent ? _parent->_children : _gameObject->scene()._roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = _parent ? _parent->_children : _gameObject->scene()._roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions with this transform already taken out: in A, B, C, D, moving A to
    // 2 gives B, C, A, D. Negative values go to the front, too large ones to the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (_parent) _parent->MarkChanged();
    _gameObject->scene()._OnMoved(*_gameObject);
}

// Counts a transform as its own child. SetParent needs that to refuse a transform as its own
// parent, and PathInTree to accept the root of the tree.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// An empty path gives this transform itself. Of several children with the same name the first is
// taken without going back, so "a/b" fails when the first "a" has no "b", even if a second one
// does.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children) {
            if (c->_gameObject->name() == name) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Leaves the transform in no list at all; the caller has to put it into a new one. The old parent
// is marked before the pointer to it is cleared.
void Transform::_DetachFromParent() {
    std::vector<Transform*>& list = _parent ? _parent->_children : _gameObject->scene()._roots;
    std::erase(list, this);
    if (_parent) _parent->MarkChanged();
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values are read while the old parent is still linked; after the detach they would be
    // worked out from the wrong chain.
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    _DetachFromParent();
    _parent = parent;
    (parent ? parent->_children : _gameObject->scene()._roots).push_back(this);
    if (keepWorld) {
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        _localPosition = parent ? parent->InverseTransformPoint(p) : p;
        _localRotation = parent ? glm::inverse(parent->rotation()) * r : r;
        // Divides by the size of the parent's scale and then applies its sign: a world scale of 6
        // under a parent of -2 gives -3. Where the parent's scale is 0 the sign is 0 too, so the
        // result is 0 and not an infinity.
        _localScale = s / glm::max(glm::abs(parentScale), glm::vec3(1e-9f)) * glm::sign(parentScale);
    }
    // The chain above has changed, so cached world values of the whole subtree go. This also
    // prevents a fresh transform under a stale parent, which the early return in _MarkDirty relies
    // on not existing.
    _MarkDirty();
    // Marked separately because MarkChanged on this transform does nothing when it is already
    // marked, and the new parent's chain would then stay unmarked.
    if (parent) parent->MarkChanged();
    MarkChanged();
    Scene& scene = _gameObject->scene();
    scene._OnMoved(*_gameObject);
    scene._RefreshActive(*_gameObject);
}

void Transform::_MarkDirty(bool turned) {
    // A stale node's subtree is already stale (and was counted): reading a child's value reads
    // its parent's first. A move or a scaling leaves the subtree's world rotations as they were.
    if (_dirty && (_rotationDirty || !turned)) return;
    _dirty = true;
    if (turned) _rotationDirty = true;
    _inverseDirty = true;
    ++_version;
    for (Transform* c : _children) c->_MarkDirty(turned);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    _MarkDirty(false);
    MarkChanged();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    // Kept at unit length because rotation() multiplies these values down the chain without
    // normalising the product.
    _localRotation = glm::normalize(r);
    _MarkDirty();
    MarkChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    _MarkDirty(false);
    MarkChanged();
}
void Transform::CopyLocalPlacement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    _MarkDirty();
    MarkChanged();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// Applies scale, then rotation, then translation, then the parent's matrix. The parent is read
// through its own getter, so a stale chain is refreshed from the top down. The reference is to the
// cache, whose content changes with a later refresh.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // Has its own flag because position() or any other matrix read clears _dirty while the inverse
    // may still be old.
    if (_inverseDirty) {
        _worldInverse = glm::inverse(localToWorldMatrix());
        _inverseDirty = false;
    }
    return _worldInverse;
}
glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
// Kept apart from the matrix: axes and rotations are read far more often than the matrix of a
// turned transform is.
glm::quat Transform::rotation() const {
    if (_rotationDirty) {
        _worldRotation = _parent ? _parent->rotation() * _localRotation : _localRotation;
        _rotationDirty = false;
    }
    return _worldRotation;
}
// The product of the local scales per axis, with rotations ignored. Under a turned parent with
// uneven scale the matrix also skews, which these three numbers cannot show.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * r : r);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::up() const { return rotation() * kUp; }
glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
// The result depends on the direction alone, not on the present rotation, so any earlier roll is
// lost. A zero direction gives the identity, whereas LookAt leaves the rotation alone.
void Transform::SetUp(const glm::vec3& direction) { SetRotation(FromToRotation(kUp, direction)); }
void Transform::SetForward(const glm::vec3& direction) { SetRotation(LookRotation(direction, kUp)); }
void Transform::SetRight(const glm::vec3& direction) { SetRotation(FromToRotation(kRight, direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions are only rotated: unlike in TransformPoint, scale and position play no part and the
// length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    // A Self offset follows the object's axes but is measured in world units: (0, 0, 1) moves an
    // object of scale 2 by 1, not 2.
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the parent's rotation stands on
    // the left either way, so the local value is enough. A world turn goes on the left of the
    // world rotation.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the arm from point to the object: 90 degrees about y around the origin takes (1, 0,
    // 0) to (0, 0, -1). The rotation then takes the same turn, so the object keeps its face
    // towards the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

}  // namespace engine
