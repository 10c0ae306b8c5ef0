// Hierarchy order of the scene: every object carries a label that grows in depth-first order, so
// that the per-hook lists can put a component in its place without walking the hierarchy. A new
// or moved subtree takes labels between those of the objects just before and just after it;
// when no room is left there, every object is labelled again (the order, and so the lists, stay).
#include <algorithm>
#include <limits>

#include "engine/scene/Scene.h"

#include "engine/app/Engine.h"

namespace engine {

namespace {

constexpr uint64_t kLabelSpacing = uint64_t{1} << 32;  // between neighbours after a full labelling
// A subtree placed between two objects takes at most this share of the room between them, which
// leaves room for the objects that usually follow it there (the rest of a template being built).
constexpr uint64_t kShareOfRoom = 128;

const Transform* LastInSubtree(const Transform& t) {
    const Transform* last = &t;
    while (!last->children().empty()) last = last->children().back();
    return last;
}

void CollectSubtree(Transform& t, std::vector<GameObject*>& out) {
    out.push_back(&t.gameObject());
    for (Transform* child : t.children()) CollectSubtree(*child, out);
}

}  // namespace

// The first object after t's subtree in depth-first order, or null. Siblings are searched from
// the end: new objects come last.
const Transform* Scene::_NextAfterSubtree(const Transform& t) const {
    for (const Transform* x = &t; x; x = x->_parent) {
        const std::vector<Transform*>& siblings = x->_parent ? x->_parent->_children : _roots;
        auto it = std::find(siblings.rbegin(), siblings.rend(), x);
        if (it != siblings.rend() && it != siblings.rbegin()) return *std::prev(it);
    }
    return nullptr;
}

void Scene::_LabelSubtree(Transform& root) {
    const std::vector<Transform*>& siblings = root._parent ? root._parent->_children : _roots;
    auto self = std::find(siblings.rbegin(), siblings.rend(), &root);
    // Just before the subtree: the previous sibling's last descendant, else the parent.
    const Transform* before = root._parent;
    if (self != siblings.rend() && std::next(self) != siblings.rend()) before = LastInSubtree(**std::next(self));
    const Transform* after = _NextAfterSubtree(root);
    std::vector<GameObject*>& subtree = _labelScratch;
    subtree.clear();
    CollectSubtree(root, subtree);
    uint64_t count = subtree.size();
    uint64_t low = before ? before->gameObject()._orderLabel : 0;
    uint64_t step = kLabelSpacing;
    if (after) {
        uint64_t high = after->gameObject()._orderLabel;
        step = high > low ? (high - low) / (kShareOfRoom * (count + 1)) : 0;
    } else if (low > std::numeric_limits<uint64_t>::max() - (count + 1) * kLabelSpacing) {
        step = 0;
    }
    if (step == 0) {
        _RelabelAll();
        return;
    }
    for (uint64_t i = 0; i < count; ++i) subtree[i]->_orderLabel = low + (i + 1) * step;
}

void Scene::_RelabelAll() {
    std::vector<GameObject*>& all = _labelScratch;
    all.clear();
    for (Transform* root : _roots) CollectSubtree(*root, all);
    for (size_t i = 0; i < all.size(); ++i) all[i]->_orderLabel = (i + 1) * kLabelSpacing;
}

void Scene::_OnMoved(GameObject& object) {
    _LabelSubtree(object._transform);
    std::vector<GameObject*>& subtree = _labelScratch;
    subtree.clear();
    CollectSubtree(object._transform, subtree);
    for (GameObject* o : subtree)
        for (const auto& c : o->_components) _order.Move(*c);
    _engine->physics.NoteHierarchyChanged();
}

}  // namespace engine
