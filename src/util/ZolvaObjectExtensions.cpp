/*
 * Searches and edits the hierarchy below an object by walking its transform's children. The plain
 * lookups stop at direct children, while the Rec versions descend through the helpers FindRec and
 * CollectRec. Lookups compare names exactly, apart from the prefix search, and do not test the
 * starting object itself.
 */
#include "util/ZolvaObjectExtensions.h"

namespace Zolva {

namespace {

// Finishes one child's whole subtree before trying the next child, so a deep match under the first
// child wins over a direct second child of the same name.
engine::GameObject* FindRec(engine::GameObject& that, std::string_view n) {
    for (engine::Transform* child : that.transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (c.name() == n) return &c;
        if (engine::GameObject* inside = FindRec(c, n)) return inside;
    }
    return nullptr;
}

// Appends to out and keeps descending after a match, so the order is parent before its children.
void CollectRec(engine::GameObject& that, std::string_view n, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : that.transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (c.name() == n) out.push_back(&c);
        CollectRec(c, n, out);
    }
}

}  // namespace

// The text in what brings its own spaces on both sides, as the three pieces are joined directly.
void ZolvaObjectExtensions::_LogMissing(engine::GameObject& that, const char* what, std::string_view n) {
    that.engine().log.Error(that.name() + what + std::string(n));
}

engine::GameObject* ZolvaObjectExtensions::GetChildObjectByName(engine::GameObject& that, std::string_view n,
                                                                bool assertFound) {
    for (engine::Transform* child : that.transform().children())
        if (child->gameObject().name() == n) return &child->gameObject();
    if (assertFound) _LogMissing(that, " do not have object ", n);
    return nullptr;
}

engine::GameObject* ZolvaObjectExtensions::GetChildObjectByNameRec(engine::GameObject& that,
                                                                   std::string_view n, bool assertFound) {
    engine::GameObject* found = FindRec(that, n);
    if (!found && assertFound) _LogMissing(that, " do not have object ", n);
    return found;
}

// Finding nothing gives an empty list and logs no error.
std::vector<engine::GameObject*> ZolvaObjectExtensions::GetChildObjectsByNameRec(engine::GameObject& that,
                                                                                 std::string_view n) {
    std::vector<engine::GameObject*> out;
    CollectRec(that, n, out);
    return out;
}

// An empty start matches the first child, because every name begins with it.
engine::GameObject* ZolvaObjectExtensions::GetChildObjectByNameStart(engine::GameObject& that,
                                                                     std::string_view start,
                                                                     bool assertFound) {
    for (engine::Transform* child : that.transform().children())
        if (child->gameObject().name().starts_with(start)) return &child->gameObject();
    if (assertFound) _LogMissing(that, " do not have object ", start);
    return nullptr;
}

engine::GameObject& ZolvaObjectExtensions::AddChildObject(engine::GameObject& that, const std::string& n) {
    engine::GameObject& child = that.scene().CreateObject(n);
    child.transform().SetParent(&that.transform(), true);
    return child;
}

void ZolvaObjectExtensions::SetLayerRec(engine::GameObject& that, int layer) {
    // The check runs before anything is changed, so a bad layer leaves the whole hierarchy as it
    // was and logs one error.
    if (layer < 0 || layer >= engine::LayerTable::kCount) {
        that.engine().log.Error("ZolvaObjectExtensions : SetLayerRec on " + that.name() + ": " +
                                std::to_string(layer) + " is not a layer (0 to 31)");
        return;
    }
    that.SetLayer(layer);
    for (engine::Transform* child : that.transform().children()) SetLayerRec(child->gameObject(), layer);
}

}  // namespace Zolva
