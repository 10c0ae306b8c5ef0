// The scene's components in execution order then hierarchy order: one list per per-frame hook
// holding only the components that override it, and one of every component. The lists are kept up to date in place: a new
// component waits to join and is merged into its place, a destroyed or moved one is flagged and
// taken out; both happen when a list is brought up to date before it is walked, never while it is.
// Hierarchy order comes from the objects' order labels, which the scene keeps in depth-first order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentOrder {
public:
    enum List { kUpdate, kFixedUpdate, kLateUpdate, kEndOfFrame, kEvery, kListCount };

    // A component that joins the lists of its hooks (and the list of every component) at their
    // next update.
    void Add(Component& c);
    // A component about to be freed: taken out of its lists by Compact, before it is freed.
    void Remove(Component& c);
    // A component whose place changed (its object moved in the hierarchy): out and back in.
    void Move(Component& c);
    // A component whose hooks changed: it joins the lists it now has a hook for and leaves the
    // others, at their next update.
    void Relist(Component& c);

    // Brings one list up to date (not while it is walked); the list stays valid until the next
    // call, and may be walked while components are added, removed or moved.
    const std::vector<Component*>& Get(List list);
    // The list as it stands (while it may be walked).
    const std::vector<Component*>& Peek(List list) const { return _lists[list].sorted; }
    // Takes removed components out of every list, so that they can be freed.
    void Compact();
    // Puts every list in order again (execution orders changed).
    void Resort();
    void Clear();

    // True when a sorts before b: execution order, then the object's label, then the
    // component's place on its object.
    static bool Before(const Component* a, const Component* b);

private:
    struct Entries {
        std::vector<Component*> sorted;
        std::vector<Component*> pending;  // waiting to join, in no order
        size_t leaving = 0;               // of `sorted`, flagged to leave
    };

    static bool _Wants(const Component& c, int list);
    void _MarkLeaving(Component& c, int list);
    // Out of the list: taken from the waiting joiners, or flagged to leave.
    void _TakeOut(Component& c, int list);
    void _Compact(int list);
    void _Merge(int list);

    std::array<Entries, kListCount> _lists;
    std::vector<Component*> _scratch;
};

}  // namespace engine
