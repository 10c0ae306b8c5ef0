// The things that sit in merge cells. MergeGridObject: family, tier, a visual made from the
// family's tier template, the events the cursor raises and the grab/hover/drop feedback.
// MergeGridObjectMergeable: asks the merge rule and carries out a merge into the next tier.
#pragma once

#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/MergeSaves.h"
#include "merge/SO_MergeFamily.h"

namespace Zolva {

class MergeGridSlot;
class SO_MergeDatas;

class MergeGridObject : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MergeGridObject)

    engine::Event<> onGrab;
    engine::Event<> onHold;
    engine::Event<MergeGridObject&> onIsHoveredByGridObject;  // argument: the dragged object
    engine::Event<> onStoppedBeingHovered;
    engine::Event<> onReleaseHold;
    engine::Event<> onReleaseClick;
    engine::Event<> onSetVisual;
    engine::Event<> onSpawn;
    engine::Ref<engine::Transform> _visualTransform;  // holds the visual; this transform when empty
    bool _canBeSaved = true;
    engine::Ref<engine::GameObject> _currentVisualObject;
    int _tier = 0;
    MergeFamily _family = MergeFamily::None;
    bool _isHovered = false;
    bool _isDirty = false;
    engine::Ref<MergeGridSlot> _gridSlot;

    void Reflect(engine::Reflector& r) override;

    MergeGridSlot* gridSlot() const { return _gridSlot.Get(); }
    int tier() const { return _tier; }
    MergeFamily family() const { return _family; }
    engine::GameObject* visualObject() const { return _currentVisualObject.Get(); }
    bool canBeSaved() const { return _canBeSaved; }
    bool isHovered() const { return _isHovered; }
    engine::Transform& visualTransform() const;
    SO_MergeDatas* mergeDatas() const;
    void SetTier(int tier) { _tier = tier; }
    void SetFamily(MergeFamily family) { _family = family; }

    virtual void SetGridSlot(MergeGridSlot* slot);
    virtual void SetObjectVisual(engine::GameObject* visual);
    virtual engine::GameObject* CreateObjectVisual(int tier);
    virtual engine::GameObject* CreateObjectVisual(MergeFamily family, int tier);
    virtual void OnRelease();
    virtual void OnHold() {}
    MergeObjectSave CreateSave() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void _OnStartBeingHovered(MergeGridObject& objectThatHover);
    virtual void _OnStopBeingHovered();
    // Kills the visual's tweens and scales it through the given steps of (scale, seconds).
    void _BounceVisual(std::initializer_list<std::pair<float, float>> steps);
};

class MergeGridObjectMergeable : public MergeGridObject {
public:
    ENGINE_COMPONENT(MergeGridObjectMergeable)

    engine::Event<MergeGridObjectMergeable&, MergeGridObjectMergeable&> onMergeGive;
    engine::Event<MergeGridObjectMergeable&, MergeGridObjectMergeable&> onMergeReceive;

    virtual ResultCanMergeWith CanMergeWith(const MergeGridObjectMergeable& target) const;
    // Gives this object to `receiver`: the product takes the receiver's cell. When the product
    // cannot be made, both objects stay where they are (logged).
    virtual void MergeWith(MergeGridObjectMergeable& receiver);
    // The product of merging into this object, or nullptr.
    virtual MergeGridObjectMergeable* GetNextEvolution();

protected:
    void _OnStartBeingHovered(MergeGridObject& objectThatHover) override;
    void _OnStopBeingHovered() override;
    virtual void _Feedback_OnMergeGive(engine::GameObject& receiverSlot);
    virtual void _Feedback_OnMergeReceive(engine::GameObject& newObject, engine::GameObject& oldObject);
};

}  // namespace Zolva
