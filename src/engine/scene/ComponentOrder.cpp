#include "engine/scene/ComponentOrder.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// The lists follow the hook bits: list i holds the components with bit i.
uint8_t Bit(int list) { return static_cast<uint8_t>(1u << list); }

// A few joiners go in one by one (a move of the entries after each); more are merged in one pass.
constexpr size_t kInsertOneByOne = 8;

size_t PlaceOnObject(const Component* c) {
    const auto& components = c->gameObject().components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == c) return i;
    return components.size();
}

// Joiners wait in no order, and the list of every component may wait long (only drawing asks
// for it): looked for from the newest, as what goes soonest is mostly what came last (an effect's
// parts taken off right after it was made), and the last one takes its place.
void TakeOutOfPending(std::vector<Component*>& pending, Component* c) {
    auto found = std::find(pending.rbegin(), pending.rend(), c);
    if (found == pending.rend()) return;
    *found = pending.back();
    pending.pop_back();
}

}  // namespace

// Every component is in the last list.
bool ComponentOrder::_Wants(const Component& c, int list) { return list == kEvery || (c._hooks & Bit(list)); }

bool ComponentOrder::Before(const Component* a, const Component* b) {
    if (a->_executionOrder != b->_executionOrder) return a->_executionOrder < b->_executionOrder;
    uint64_t la = a->_gameObject->_orderLabel, lb = b->_gameObject->_orderLabel;
    if (la != lb) return la < lb;
    return PlaceOnObject(a) < PlaceOnObject(b);
}

void ComponentOrder::Add(Component& c) {
    for (int l = 0; l < kListCount; ++l) {
        if (!_Wants(c, l) || (c._pending & Bit(l))) continue;
        c._pending |= Bit(l);
        _lists[l].pending.push_back(&c);
    }
}

// A listed entry is flagged to leave; it goes at the next update.
void ComponentOrder::_MarkLeaving(Component& c, int list) {
    uint8_t bit = Bit(list);
    if ((c._listed & bit) && !(c._leaving & bit)) {
        c._leaving |= bit;
        ++_lists[list].leaving;
    }
}

void ComponentOrder::_TakeOut(Component& c, int list) {
    uint8_t bit = Bit(list);
    if (c._pending & bit) {
        TakeOutOfPending(_lists[list].pending, &c);
        c._pending &= static_cast<uint8_t>(~bit);
    }
    _MarkLeaving(c, list);
}

void ComponentOrder::Remove(Component& c) {
    for (int l = 0; l < kListCount; ++l) _TakeOut(c, l);
}

void ComponentOrder::Move(Component& c) {
    for (int l = 0; l < kListCount; ++l) _MarkLeaving(c, l);
    Add(c);
}

void ComponentOrder::Relist(Component& c) {
    for (int l = 0; l < kListCount; ++l) {
        uint8_t bit = Bit(l);
        bool in = (c._pending & bit) || ((c._listed & bit) && !(c._leaving & bit));
        if (_Wants(c, l) == in) continue;
        if (!in) {
            // Still listed and flagged to leave: that entry goes at the next update, this one joins.
            c._pending |= bit;
            _lists[l].pending.push_back(&c);
            continue;
        }
        _TakeOut(c, l);
    }
}

const std::vector<Component*>& ComponentOrder::Get(List list) {
    if (_lists[list].leaving > 0) _Compact(list);
    if (!_lists[list].pending.empty()) _Merge(list);
    return _lists[list].sorted;
}

void ComponentOrder::Compact() {
    for (int l = 0; l < kListCount; ++l)
        if (_lists[l].leaving > 0) _Compact(l);
}

void ComponentOrder::_Compact(int list) {
    uint8_t bit = Bit(list);
    std::erase_if(_lists[list].sorted, [bit](Component* c) {
        if (!(c->_leaving & bit)) return false;
        c->_leaving &= static_cast<uint8_t>(~bit);
        c->_listed &= static_cast<uint8_t>(~bit);
        return true;
    });
    _lists[list].leaving = 0;
}

void ComponentOrder::_Merge(int list) {
    Entries& e = _lists[list];
    uint8_t bit = Bit(list);
    std::sort(e.pending.begin(), e.pending.end(), Before);
    if (e.pending.size() <= kInsertOneByOne) {
        for (Component* c : e.pending) e.sorted.insert(std::upper_bound(e.sorted.begin(), e.sorted.end(), c, Before), c);
    } else {
        _scratch.resize(e.sorted.size() + e.pending.size());
        std::merge(e.sorted.begin(), e.sorted.end(), e.pending.begin(), e.pending.end(), _scratch.begin(), Before);
        e.sorted.swap(_scratch);
    }
    for (Component* c : e.pending) {
        c->_pending &= static_cast<uint8_t>(~bit);
        c->_listed |= bit;
    }
    e.pending.clear();
}

void ComponentOrder::Resort() {
    for (int l = 0; l < kListCount; ++l) {
        Get(static_cast<List>(l));
        std::stable_sort(_lists[l].sorted.begin(), _lists[l].sorted.end(), Before);
    }
}

void ComponentOrder::Clear() {
    for (Entries& e : _lists) {
        e.sorted.clear();
        e.pending.clear();
        e.leaving = 0;
    }
}

}  // namespace engine
