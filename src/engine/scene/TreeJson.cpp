/*
 * Turns object trees into JSON and back, and clones live trees. BuildTree runs a Builder that
 * creates objects depth first, fills in their components and collects references; these are
 * resolved only once the whole tree exists. WriteTree does the reverse and writes a reference as a
 * path from the root, such as "#Body/Arm:Type", which PathInTree makes and ResolvePath reads, so
 * the two must agree on the syntax. CloneTree first tries a field by field recording and otherwise
 * goes through WriteTree and BuildTree, carrying references that leave the tree as numbers into a
 * list.
 */
#include "engine/scene/TreeJson.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/scene/Clone.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayerTable.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeRecording.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The state of one BuildTree call. The read context points at this object's own refs, so a builder
// must stay where it was constructed.
struct Builder {
    const TreeBuildContext& ctx;
    JsonReadContext read;
    std::vector<DeferredRef> refs;

    explicit Builder(const TreeBuildContext& c) : ctx(c) {
        read.report = c.report;
        read.refs = &refs;
        read.external = c.external;
        read.assetExists = c.assetExists;
        read.resources = c.resources;
        read.ignoreUnknownFields = c.trusted;
    }

    void Error(const std::string& message) const {
        if (ctx.report) ctx.report->Error(message);
    }

    // The prefix for messages about one object. With ctx.trusted set it is empty, as Build then
    // does not put paths together either.
    std::string Where(const std::string& objectPath) const {
        if (ctx.trusted) return {};
        return ctx.file + ": object '" + objectPath + "'";
    }

    void ReadPlacement(const json& node, GameObject& object, const std::string& path) {
        JsonReadContext plain;
        plain.report = ctx.report;
        plain.ignoreUnknownFields = ctx.trusted;
        JsonReader r(node, plain, Where(path));
        // Starts from the object's present values, so absent fields keep them. A nested template
        // node that gives only "position" thus keeps the rotation, scale and activity of the
        // template's root.
        glm::vec3 p = object.transform().localPosition();
        glm::quat q = object.transform().localRotation();
        glm::vec3 s = object.transform().localScale();
        bool active = object.activeSelf();
        r("position", p);
        r("rotation", q);
        r("scale", s);
        r("active", active);
        object.transform().SetLocalPosition(p);
        object.transform().SetLocalRotation(q);
        object.transform().SetLocalScale(s);
        object.SetActive(active);
        if (auto it = node.find("layer"); it != node.end()) ReadLayer(*it, object, path);
    }

    void ReadLayer(const json& value, GameObject& object, const std::string& path) {
        // -1 stands for unknown: a number that WholeNumber refuses, a fraction, another JSON type,
        // or a name without a layer table all end in the error below, and the object keeps the
        // layer it had.
        int layer = -1;
        if (value.is_number_integer() && !WholeNumber(value, layer)) layer = -1;
        if (value.is_string() && ctx.layers) layer = ctx.layers->NameToLayer(value.get<std::string>());
        if (layer < 0 || layer >= LayerTable::kCount)
            Error(Where(path) + " field 'layer': unknown layer " + value.dump(-1, ' ', false, json::error_handler_t::replace));
        else
            object.SetLayer(layer);
    }

    // Interface elements (objects with a UI component) sit on the interface layer unless the
    // content says otherwise, so game code can tell a touch over the interface by its layer.
    static constexpr int kInterfaceLayer = 5;
    static bool IsInterfaceElement(const GameObject& object) {
        for (const auto& c : object.components())
            if (dynamic_cast<const UiBehaviour*>(c.get())) return true;
        return false;
    }

    void ReadComponent(const json& node, GameObject& object, const std::string& path) {
        auto type = node.find("type");
        // A component that cannot be made is reported and left out; the object and its other
        // components are still built.
        if (!node.is_object() || type == node.end() || !type->is_string()) {
            Error(Where(path) + ": a component needs a \"type\"");
            return;
        }
        std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> c = ctx.registry ? ctx.registry->Create(typeName) : nullptr;
        if (!c) {
            Error(Where(path) + " component '" + typeName + "': unknown component type");
            return;
        }
        JsonReader r(node, read, ctx.trusted ? std::string() : Where(path) + " component '" + typeName + "'");
        // References met here go into refs instead of being looked up, since their target may be
        // an object further down that does not exist yet.
        c->Reflect(r);
        r.CheckUnknownFields({"enabled"});
        if (auto e = node.find("enabled"); e != node.end() && e->is_boolean()) c->SetEnabled(e->get<bool>());
        // Added only after its fields and enabled flag are set, so the object never holds a
        // half-read component from here.
        object.AddComponent(std::move(c));
    }

    // A "name" that is a string, else the default (reported when present and not a string).
    std::string NameOf(const json& node, const std::string& fallback, const std::string& parentPath) {
        auto n = node.find("name");
        if (n == node.end()) return fallback;
        if (n->is_string()) return n->get<std::string>();
        // Names the parent in the message, because this object's own path cannot be formed before
        // its name is known.
        Error(ctx.file + ": object under '" + parentPath + "' field 'name': expected a string");
        return fallback;
    }

    // Creates one object and, by recursion, everything under it. A child that fails is reported
    // and skipped while its siblings go on; only a failure of the outermost node makes the whole
    // build return nullptr.
    GameObject* Build(const json& node, Transform* parent, const std::string& parentPath, int depth) {
        if (!node.is_object()) {
            Error(ctx.file + ": object under '" + parentPath + "' is not a JSON object");
            return nullptr;
        }
        // Depth is counted from the scene root and not from the start of this tree, so a tree hung
        // below a deep parent has fewer levels left. The limit also bounds the recursion of this
        // method.
        if (depth > kMaxTreeDepth) {
            Error(ctx.file + ": object under '" + parentPath + "' field 'children': objects nest deeper than " +
                  std::to_string(kMaxTreeDepth) + " levels");
            return nullptr;
        }
        // A node with "template" takes another road: its components and children come from the
        // template, and such keys written beside it are reported as unknown.
        if (auto t = node.find("template"); t != node.end()) return BuildNested(node, *t, parent, parentPath);
        std::string name = NameOf(node, "GameObject", parentPath);
        std::string path = ctx.trusted ? std::string() : parentPath.empty() ? name : parentPath + "/" + name;
        GameObject& object = ctx.scene->CreateObject(name, parent);
        ReadPlacement(node, object, path);
        if (auto cs = node.find("components"); cs != node.end()) {
            if (!cs->is_array())
                Error(Where(path) + " field 'components': expected an array");
            else
                for (const json& c : *cs) ReadComponent(c, object, path);
        }
        // Has to come after the components, which decide whether this is an interface element. A
        // "layer" field that is present but wrong also blocks the default.
        if (!node.contains("layer") && IsInterfaceElement(object)) object.SetLayer(kInterfaceLayer);
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array())
                Error(Where(path) + " field 'children': expected an array");
            else
                for (const json& c : *ch) Build(c, &object.transform(), path, depth + 1);
        }
        for (auto it = node.begin(); it != node.end() && !ctx.trusted; ++it) {
            static const char* kKnown[] = {"name", "active", "layer", "position", "rotation", "scale", "components", "children"};
            if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }))
                Error(Where(path) + " field '" + it.key() + "': unknown field");
        }
        return &object;
    }

    // "A -> B -> A" when `resource` is already being built further out, else empty.
    std::string CycleThrough(const std::string& resource) const {
        if (!ctx.templateChain) return {};
        const std::vector<std::string>& chain = *ctx.templateChain;
        // The text starts where the resource first occurs, leaving out what merely led there: a
        // chain of X, A, B and the resource A give "A -> B -> A".
        auto first = std::find(chain.begin(), chain.end(), resource);
        if (first == chain.end()) return {};
        std::string text;
        for (auto it = first; it != chain.end(); ++it) text += *it + " -> ";
        return text + resource;
    }

    GameObject* BuildNested(const json& node, const json& pathValue, Transform* parent, const std::string& parentPath) {
        const Template* t = nullptr;
        std::string resource = pathValue.is_string() ? pathValue.get<std::string>() : std::string();
        std::string field = ctx.file + ": object under '" + parentPath + "' field 'template': ";
        if (!Resources::IsSafePath(resource)) {
            Error(field + "unsafe resource path '" + resource + "'");
            return nullptr;
        }
        // Checked before anything is loaded or created, since templates that include each other
        // would otherwise build without end.
        if (std::string cycle = CycleThrough(resource); !cycle.empty()) {
            Error(field + "templates include each other: " + cycle);
            return nullptr;
        }
        if (ctx.loadTemplate) t = ctx.loadTemplate(resource);
        if (!t) {
            Error(field + "no template at '" + resource + "'");
            return nullptr;
        }
        // The template gets only the scene and the parent, so nothing it reads lands in this
        // builder's refs.
        GameObject* root = t->Build(*ctx.scene, parent);
        if (!root) return nullptr;
        std::string path = parentPath.empty() ? root->name() : parentPath + "/" + root->name();
        if (node.contains("name")) root->SetName(NameOf(node, root->name(), parentPath));
        // Applied after the template is built, so the node's own values win over those of the
        // template's root.
        ReadPlacement(node, *root, path);
        for (auto it = node.begin(); it != node.end() && !ctx.trusted; ++it) {
            static const char* kKnown[] = {"template", "name", "active", "layer", "position", "rotation", "scale"};
            if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }))
                Error(Where(path) + " field '" + it.key() + "': unknown field");
        }
        return root;
    }

    // Runs once the tree is complete, so a component may refer to an object that comes later in
    // the file. A path that leads nowhere, or a target the field does not accept, is reported and
    // the other references are still set.
    void ResolveRefs(GameObject& root) {
        for (DeferredRef& ref : refs) {
            std::string_view componentPart;
            GameObject* target = ResolvePath(root, ref.path, componentPart);
            if (!target || !ref.set(target, componentPart)) Error(ref.where + ": broken reference '" + ref.path + "'");
        }
    }
};

std::string SegmentOf(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return t.gameObject().name();
    int sameName = 0;
    for (Transform* sibling : parent->children()) sameName += sibling->gameObject().name() == t.gameObject().name();
    // A name serves as a segment only if it is unique among the siblings and free of the
    // characters that have a meaning in paths. Otherwise the position is used: two children called
    // "Arm" become "[0]" and "[1]".
    if (sameName == 1 && !t.gameObject().name().empty() && t.gameObject().name().find_first_of("/:[#") == std::string::npos)
        return t.gameObject().name();
    return "[" + std::to_string(t.GetSiblingIndex()) + "]";
}

}  // namespace

namespace {

// 1 for an object at the scene root, 2 for its child, ...
int DepthUnder(const Transform* parent) {
    int depth = 1;
    for (const Transform* t = parent; t; t = t->parent()) ++depth;
    return depth;
}

}  // namespace

GameObject* BuildTree(const json& node, Transform* parent, const TreeBuildContext& context) {
    std::vector<std::string>* chain = context.templateChain;
    // While the tree is being built its path stays on the shared chain, where CycleThrough finds
    // it if a nested template asks for it again. It is taken off at the end, so using one template
    // twice side by side is no cycle.
    bool onChain = chain && !context.templatePath.empty();
    if (onChain) chain->push_back(context.templatePath);
    Builder b(context);
    GameObject* root = b.Build(node, parent, "", DepthUnder(parent));
    if (root) b.ResolveRefs(*root);
    if (onChain) chain->pop_back();
    return root;
}

// Reads "#" as the root itself, "#a/b" as an object and "#a/b:Type" as that object with "Type" in
// componentPart, which is left for the caller to interpret. That part is a view into path, so the
// text must outlive it. Without a leading '#' the result is nullptr.
GameObject* ResolvePath(GameObject& root, std::string_view path, std::string_view& componentPart) {
    componentPart = {};
    if (path.empty() || path[0] != '#') return nullptr;
    path.remove_prefix(1);
    if (size_t colon = path.find(':'); colon != std::string_view::npos) {
        componentPart = path.substr(colon + 1);
        path = path.substr(0, colon);
    }
    Transform* t = &root.transform();
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        int index = ParseIndexSegment(segment);
        // A negative index means the segment is a plain name, and the first child of that name is
        // taken. An index past the last child makes GetChild return nullptr, which ends the walk.
        if (index >= 0) {
            t = t->GetChild(index);
        } else {
            Transform* found = nullptr;
            for (Transform* c : t->children())
                if (c->gameObject().name() == segment) {
                    found = c;
                    break;
                }
            t = found;
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

std::string PathInTree(const GameObject& root, const Object& target) {
    const GameObject* object = dynamic_cast<const GameObject*>(&target);
    const Component* component = dynamic_cast<const Component*>(&target);
    // A transform is written as its object, so the path alone does not tell the two apart.
    if (const auto* t = dynamic_cast<const Transform*>(&target)) object = &t->gameObject();
    if (component) object = &component->gameObject();
    // The empty result means outside the tree. It cannot be confused with the root, whose path is
    // "#".
    if (!object || !object->transform().IsChildOf(root.transform())) return {};
    std::string path;
    // Walks up from the target and puts each segment in front, giving "/Body/Arm"; the first slash
    // is dropped below. The check above guarantees that the walk meets the root.
    for (const Transform* t = &object->transform(); t != &root.transform(); t = t->parent())
        path = "/" + SegmentOf(*t) + path;
    path = "#" + (path.empty() ? std::string() : path.substr(1));
    if (component) {
        const auto& list = object->components();
        int sameType = 0;
        size_t index = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            sameType += std::string_view(list[k]->TypeName()) == component->TypeName();
            if (list[k].get() == component) index = k;
        }
        // The index counts all components of the object, not those of the same type: with types A,
        // B, B the last one is ":[2]", while the first is simply ":A".
        path += sameType == 1 ? std::string(":") + component->TypeName() : ":[" + std::to_string(index) + "]";
    }
    return path;
}

namespace {

// The root is handed down unchanged, so references in deeper objects are still written as paths
// from the top of the tree.
void WriteNode(const GameObject& root, const GameObject& object, const TreeWriteOptions& options, ordered_json& out) {
    const Transform& t = object.transform();
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    // Written even when it is the usual one: Build would otherwise move an interface element
    // without this field to the interface layer.
    out["layer"] = object.layer();
    glm::vec3 p = t.localPosition(), e = QuatToEuler(t.localRotation()), s = t.localScale();
    out["position"] = {p.x, p.y, p.z};
    out["rotation"] = {e.x, e.y, e.z};
    out["scale"] = {s.x, s.y, s.z};
    if (options.components) {
        ordered_json components = ordered_json::array();
        // Inside the tree a reference becomes a path. Outside it the caller's encodeOutside
        // decides, and without one the reference is written as null.
        auto encode = [&](Object* target) -> ordered_json {
            std::string inside = PathInTree(root, *target);
            if (!inside.empty()) return inside;
            return options.encodeOutside ? options.encodeOutside(target) : ordered_json(nullptr);
        };
        for (const auto& c : object.components()) {
            ordered_json entry = {{"type", c->TypeName()}};
            if (!c->enabled()) entry["enabled"] = false;
            JsonWriter w(entry, encode);
            c->Reflect(w);
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
    }
    ordered_json children = ordered_json::array();
    for (Transform* child : t.children()) {
        ordered_json c = ordered_json::object();
        WriteNode(root, child->gameObject(), options, c);
        children.push_back(std::move(c));
    }
    out["children"] = std::move(children);
}

}  // namespace

ordered_json WriteTree(const GameObject& root, const TreeWriteOptions& options) {
    ordered_json out = ordered_json::object();
    WriteNode(root, root, options, out);
    return out;
}

GameObject* CloneTree(Scene& scene, const GameObject& original, Transform* parent) {
    // A tree whose references all stay inside it is copied field by field, without going
    // through JSON text; one that refers outside takes the JSON path below, which keeps them.
    Engine& engine = scene.engine();
    if (std::unique_ptr<TreeRecording> recording = TreeRecording::Record(original, engine.components)) {
        bool exact = true;
        GameObject* root = recording->Build(scene, parent, engine.components, &engine.resources, exact);
        if (root && exact) {
            root->SetName(original.name() + "(Clone)");
            return root;
        }
        // Cannot happen with a fresh recording unless a component lists its fields differently
        // from one call to the next: the partial copy is dropped and the JSON path decides.
        if (root) {
            root->SetActive(false);
            scene.Destroy(*root);
        }
    }
    std::vector<Object*> outside;
    TreeWriteOptions options;
    // Each outside reference gets the next number: the first becomes {"$external": 0}, and
    // ctx.external below turns 0 back into the same object. Both lambdas use the local list, which
    // lives until the build is done.
    options.encodeOutside = [&](Object* target) {
        outside.push_back(target);
        return ordered_json{{"$external", outside.size() - 1}};
    };
    // Names set by code may hold bytes that are not UTF-8: replaced rather than thrown about.
    json copy = json::parse(WriteTree(original, options).dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    ContentReport report(&scene.engine().log);
    // Neither loadTemplate nor templateChain is set, because WriteTree writes nested templates out
    // as plain objects.
    TreeBuildContext ctx;
    ctx.scene = &scene;
    ctx.registry = &scene.engine().components;
    ctx.layers = &scene.engine().layers;
    ctx.report = &report;
    ctx.file = "Instantiate(" + original.name() + ")";
    ctx.external = [&](size_t i) { return i < outside.size() ? outside[i] : nullptr; };
    ctx.resources = &scene.engine().resources;
    GameObject* root = BuildTree(copy, parent, ctx);
    // Renaming after the build does not disturb references, as their paths start below the root
    // and do not contain its name.
    if (root) root->SetName(original.name() + "(Clone)");
    return root;
}

}  // namespace engine
