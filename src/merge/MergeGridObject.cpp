/*
 * Carries an object through its time in a merge cell: event wiring, building its visual, scale
 * feedback, and the merge of two objects into a new one. The cursor's hover, hold and release
 * events reach virtual methods through listeners added in Awake, which lets the mergeable class
 * put in its own hover reaction. A merge builds the product first, empties both cells, places the
 * product in the receiver's cell and leaves the two old objects to be destroyed by delayed
 * feedback. Hover and bounce both scale the visual, so they kill its running tweens before
 * starting new ones.
 */
#include "merge/MergeGridObject.h"

#include "data/SoundManager.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"
#include "merge/SO_MergeDatas.h"

namespace Zolva {

void MergeGridObject::Reflect(engine::Reflector& r) {
    r("_visualTransform", _visualTransform);
    r("_canBeSaved", _canBeSaved);
    r("_currentVisualObject", _currentVisualObject);
    r("_tier", _tier);
    r("_family", _family);
    r("_isHovered", _isHovered);
    r("_isDirty", _isDirty);
    r("_gridSlot", _gridSlot);
}

void MergeGridObject::Awake() {
    ZolvaBehaviour::Awake();
    onReleaseHold.AddListener(*this, [this] { OnRelease(); });
    onHold.AddListener(*this, [this] { OnHold(); });
    onIsHoveredByGridObject.AddListener(*this, [this](MergeGridObject& other) { _OnStartBeingHovered(other); });
    onStoppedBeingHovered.AddListener(*this, [this] { _OnStopBeingHovered(); });
    onSetVisual.AddListener(*this, [this] { _isDirty = true; });
    onSpawn.Invoke();
}

void MergeGridObject::OnDestroy() {
    ZolvaBehaviour::OnDestroy();
    MergeGridSlot* slot = gridSlot();
    // The cell may already hold another object: after a merge the receiver is destroyed late, when
    // the product sits in its old cell. Without the test that product would be removed.
    if (slot && slot->gridObject() == this) slot->UnsetGridObject(false);
    auto& tweens = GetEngine().tweens;
    tweens.Kill(transform());
    if (_visualTransform != nullptr) tweens.Kill(*_visualTransform);
}

engine::Transform& MergeGridObject::visualTransform() const {
    return _visualTransform != nullptr ? *_visualTransform : transform();
}

SO_MergeDatas* MergeGridObject::mergeDatas() const {
    return SO_MergeDatas::Instance(GetEngine());
}

// Records only this side of the link; the cell keeps its own reference to the object.
void MergeGridObject::SetGridSlot(MergeGridSlot* slot) {
    _gridSlot = slot;
}

// Null is ignored, so the result of a failed CreateObjectVisual can be passed straight in.
void MergeGridObject::SetObjectVisual(engine::GameObject* visual) {
    if (!visual) return;
    visual->transform().SetParent(&visualTransform(), false);
    visual->transform().SetLocalPosition(glm::vec3(0.0f));
    _currentVisualObject = visual;
    onSetVisual.Invoke();
}

engine::GameObject* MergeGridObject::CreateObjectVisual(int tier) {
    return CreateObjectVisual(_family, tier);
}

// Only builds the visual; it becomes the current one when handed to SetObjectVisual, which also
// raises onSetVisual. Missing merge data, family or tier template is logged and gives null.
engine::GameObject* MergeGridObject::CreateObjectVisual(MergeFamily family, int tier) {
    SO_MergeDatas* data = mergeDatas();
    SO_MergeFamily* record = data ? data->GetFamily(family, true) : nullptr;
    engine::Template* visual = record ? record->GetTier(tier) : nullptr;
    if (!visual) {
        GetLog().Error("MergeGridObject : CreateObjectVisual has no template for tier " + std::to_string(tier) +
                       " of family " + ToString(family));
        return nullptr;
    }
    // Built straight under the visual holder when that is an active child of this object at rest
    // (its world placement is this object's, to the bit), so the whole visual need not be moved
    // there afterwards; its hooks see the same world either way.
    engine::Transform& holder = visualTransform();
    // The comparisons are exact: even a tiny offset, turn or scale on the holder selects this
    // object's transform as parent, and SetObjectVisual moves the visual under the holder later.
    const bool inPlace = holder.parent() == &transform() && holder.gameObject().activeSelf() &&
                         holder.localPosition() == glm::vec3(0.0f) &&
                         holder.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                         holder.localScale() == glm::vec3(1.0f);
    return GetEngine().scene.Instantiate(*visual, inPlace ? &holder : &transform());
}

void MergeGridObject::OnRelease() {
    // An object without a cell stays where it is and does not bounce.
    if (!gridSlot()) return;
    transform().SetLocalPosition(glm::vec3(0.0f));
    // Three steps of 0.1 s each: up to 1.1, down to 0.9, then back to the rest scale of 1.0.
    _BounceVisual({{1.1f, 0.1f}, {0.9f, 0.1f}, {1.0f, 0.1f}});
}

// An object barred from saving yields a default record in place of its tier and family.
MergeObjectSave MergeGridObject::CreateSave() const {
    if (!_canBeSaved) return {};
    return {_tier, _family};
}

void MergeGridObject::_OnStartBeingHovered(MergeGridObject&) {
    _isHovered = true;
}

void MergeGridObject::_OnStopBeingHovered() {
    _isHovered = false;
}

// The scales are absolute, so the last step sets the scale at which the visual rests. Running
// tweens go first, or a hover enlargement would fight the steps.
void MergeGridObject::_BounceVisual(std::initializer_list<std::pair<float, float>> steps) {
    auto& tweens = GetEngine().tweens;
    engine::Transform& visual = visualTransform();
    tweens.Kill(visual);
    engine::TweenSequence& sequence = tweens.CreateSequence();
    for (const auto& [scale, seconds] : steps) sequence.Append(tweens.Scale(visual, scale, seconds));
    sequence.SetTarget(visual);
}

// ---- MergeGridObjectMergeable ---------------------------------------------------------------

ResultCanMergeWith MergeGridObjectMergeable::CanMergeWith(const MergeGridObjectMergeable& target) const {
    // A warning only: the family lookup below still decides the result.
    if (_family == MergeFamily::None)
        GetLog().Warning(std::string("ObjectMergeable : family is ") + ToString(_family) + ", is it normal ? " +
                         name());
    SO_MergeDatas* data = mergeDatas();
    const SO_MergeFamily* record = data ? data->GetFamily(_family, true) : nullptr;
    if (!record) return ResultCanMergeWith::No;
    return record->CanMergeWith(_tier, target.family(), target.tier(), false);
}

// Both old objects outlive this call, as their feedback destroys them a moment later; that is why
// they can still be passed to the events. The product is derived from the receiver's family and
// tier, not from this object's.
void MergeGridObjectMergeable::MergeWith(MergeGridObjectMergeable& receiver) {
    MergeGridSlot* cell = receiver.gridSlot();
    if (!cell || cell->gridParent == nullptr) {
        GetLog().Error("ObjectMergeable : MergeWith was given a receiver outside the grid (" + receiver.name() + ")");
        return;
    }
    // The product is made first: a merge that cannot produce anything leaves both objects.
    MergeGridObjectMergeable* product = receiver.GetNextEvolution();
    if (!product) {
        GetLog().Error(std::string("ObjectMergeable : merging ") + ToString(_family) + " tier " +
                       std::to_string(_tier) + " into " + ToString(receiver.family()) + " tier " +
                       std::to_string(receiver.tier()) + " produces nothing; both stay in place");
        return;
    }
    // The giver may be without a cell; only the receiver needs one.
    if (MergeGridSlot* own = gridSlot()) own->UnsetGridObject(false);
    _Feedback_OnMergeGive(cell->gameObject());
    onMergeGive.Invoke(*this, receiver);
    // Emptied before Add, so that the product enters a free cell.
    cell->UnsetGridObject(false);
    cell->gridParent->Add(product, cell);
    // Has to follow Add: it reads the product's scale as the one to return to, then sets it to
    // zero.
    receiver._Feedback_OnMergeReceive(product->gameObject(), receiver.gameObject());
    // On this event the first argument is the product, not the receiver.
    product->onMergeReceive.Invoke(*product, *this);
}

// Creates a new object on each successful call, so it is no mere query: the caller has to place
// the result.
MergeGridObjectMergeable* MergeGridObjectMergeable::GetNextEvolution() {
    SO_MergeDatas* data = mergeDatas();
    if (!data) return nullptr;
    std::optional<MergeProduct> next = data->GetMergeProduct(_family, _tier);
    if (!next) return nullptr;
    MergeGridObject* made = SO_MergeDatas::CreateGridObject(GetEngine(), next->family, next->tier);
    auto* mergeable = dynamic_cast<MergeGridObjectMergeable*>(made);
    // A product of another class is destroyed here, otherwise it would stay in the scene with
    // nobody holding it.
    if (made && !mergeable) Destroy(made->gameObject());
    return mergeable;
}

void MergeGridObjectMergeable::_OnStartBeingHovered(MergeGridObject& other) {
    // The hover is reported every frame of a drag; the enlargement starts once.
    if (_isHovered) return;
    // Set before the merge test, so a refused pair is asked once per hover and not on every frame.
    _isHovered = true;
    auto* mergeable = dynamic_cast<MergeGridObjectMergeable*>(&other);
    // Asks in the same direction as the cursor's drop, from the dragged object to this one.
    // No_ButYourTargetCan also enlarges, because the drop merges in that case too.
    if (!mergeable || mergeable->CanMergeWith(*this) == ResultCanMergeWith::No) return;
    auto& tweens = GetEngine().tweens;
    tweens.Kill(visualTransform());
    tweens.Scale(visualTransform(), 1.35f, 0.15f);
}

void MergeGridObjectMergeable::_OnStopBeingHovered() {
    _isHovered = false;
    if (visualTransform().localScale() == glm::vec3(1.0f)) return;
    auto& tweens = GetEngine().tweens;
    tweens.Kill(visualTransform());
    // OutBack runs a little past its goal, so the visual dips just under 1 before it settles.
    tweens.Scale(visualTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
}

void MergeGridObjectMergeable::_Feedback_OnMergeGive(engine::GameObject& receiverSlot) {
    auto& tweens = GetEngine().tweens;
    // The move takes 0.05 s and the shrink 0.07 s, so the object reaches the cell before it is
    // destroyed.
    tweens.Move(transform(), receiverSlot.transform().position(), 0.05f);
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Scene* scene = &GetEngine().scene;
    // Holds the object by Ref, since something else may destroy it before the tween ends.
    tweens.Scale(transform(), 0.2f, 0.07f).OnComplete([scene, self] {
        if (self != nullptr) scene->Destroy(*self);
    });
}

// The product waits 0.05 s at scale zero while the old object is still there, then pops. With a
// base of 1 its scale runs 0.2, 1.2, 0.8, 1.0 in three tweens of 0.1 s, 0.35 s in all with the
// delay. Only base.x is used, so the base scale is taken to be uniform.
void MergeGridObjectMergeable::_Feedback_OnMergeReceive(engine::GameObject& newObject, engine::GameObject& oldObject) {
    GameUtils::SoundManager::Play("Merge");
    Destroy(oldObject, 0.05f);
    auto& tweens = GetEngine().tweens;
    engine::Transform& product = newObject.transform();
    const glm::vec3 base = product.localScale();
    product.SetLocalScale(glm::vec3(0.0f));
    tweens.Kill(product);
    engine::Ref<engine::Transform> target(&product);
    tweens.Scale(product, base.x + 0.2f, 0.1f)
        .SetDelay(0.05f)
        .OnStart([target] {
            if (target != nullptr) target->SetLocalScale(glm::vec3(0.2f));
        })
        .OnComplete([target, base, &tweens] {
            // The product may be gone by the end of the first tween, and the follow-up needs a
            // live transform.
            if (target == nullptr) return;
            tweens.CreateSequence()
                .Append(tweens.Scale(*target, base.x - 0.2f, 0.1f))
                .Append(tweens.Scale(*target, base.x, 0.1f))
                .SetTarget(*target);
        });
}

}  // namespace Zolva
