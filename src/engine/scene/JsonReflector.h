// Reading fields from JSON content and writing them back out, through Reflect. The reader
// reports every problem with its place (file, object path, component, field) and keeps the
// field's default; references are resolved after the whole tree is built.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Reflector.h"

namespace engine {

class Log;

// Collects content problems; each is logged as an error as well.
class ContentReport {
public:
    explicit ContentReport(Log* log = nullptr) : _log(log) {}
    void Error(const std::string& message);
    int errorCount() const { return static_cast<int>(_messages.size()); }
    const std::vector<std::string>& messages() const { return _messages; }

private:
    Log* _log;
    std::vector<std::string> _messages;
};

// A reference read from content, to be pointed at its target once the tree exists.
struct DeferredRef {
    std::function<bool(GameObject*, std::string_view)> set;
    std::string path;   // "#a/b:Type", relative to the root of the template being built
    std::string where;  // for the error when the path does not resolve
};

struct JsonReadContext {
    ContentReport* report = nullptr;
    std::vector<DeferredRef>* refs = nullptr;
    // References the cloner kept outside the copied tree, by index.
    std::function<Object*(size_t)> external;
    // Whether an asset of a kind exists at a path; unset means every path is accepted.
    std::function<bool(const char* kind, const std::string& path)> assetExists;
    Resources* resources = nullptr;
    // Stored records skip members they do not know and keep enumeration numbers that have no name
    // (written by another version of the game): their readers sort those out.
    bool ignoreUnknownFields = false;
    // Data whose every field must be written out (a missing one is reported, its default kept).
    bool requireEveryField = false;
};

class JsonReader final : public Reflector {
public:
    // `where` names the place for messages, e.g. "Maps/Map0.json: object 'Root/a' component 'Spinner'".
    JsonReader(const nlohmann::json& object, JsonReadContext& context, std::string where);

    // Reports members that no field read (the "type" member and the listed ones aside).
    void CheckUnknownFields(std::initializer_list<const char*> ignored = {});

    void Bool(const char* name, bool& v) override;
    void Int(const char* name, int& v) override;
    void Float(const char* name, float& v) override;
    void String(const char* name, std::string& v) override;
    void Floats(const char* name, float* v, int count) override;
    void Rotation(const char* name, glm::quat& v) override;
    void Enum(const char* name, int& v, const EnumInfo* info) override;
    void Reference(const char* name, RefAccess& ref) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, const std::function<void(Reflector&)>& body) override;
    void Asset(const char* name, std::string& path, const char* assetKind) override;
    Resources* resources() const override { return _context->resources; }

private:
    // The list being read: its field name (null: the list is itself an element, named after the
    // enclosing element) and the element at hand. Kept on the stack of List while it reads.
    struct ListFrame {
        const char* name;
        size_t index;
        const ListFrame* outer;
    };
    // A reader of a record nested in `outer`'s field `name` (null: its current element).
    JsonReader(const nlohmann::json& object, const JsonReader& outer, const char* name);

    const nlohmann::json* _Find(const char* name);
    void _Error(const char* name, const std::string& problem);
    // Names for messages, put together only when one is written.
    std::string _Where() const;
    std::string _NameOf(const char* name) const;
    static std::string _ElementName(const ListFrame* frame);

    const nlohmann::json* _object;
    const nlohmann::json* _element = nullptr;  // current list element, for null names
    const ListFrame* _list = nullptr;          // its name in messages: "enemyList[2]"
    JsonReadContext* _context;
    std::string _where;                       // of a reader that is not nested
    const JsonReader* _outer = nullptr;
    const char* _nameInOuter = nullptr;
    std::vector<const char*> _visited;
};

// Content numbers, checked before any conversion (a 64-bit integer or 1e300 does not fit an int):
// false when `j` is not a number that fits.
bool WholeNumber(const nlohmann::json& j, int& out);  // an integer, or a float without fraction
bool FloatNumber(const nlohmann::json& j, float& out);
bool FloatArray(const nlohmann::json& j, float* out, int count);

// The double whose shortest text is the float's shortest text: 0.1f is written "0.1".
double ShortestDouble(float v);

class JsonWriter final : public Reflector {
public:
    using RefEncoder = std::function<nlohmann::ordered_json(Object* target)>;
    JsonWriter(nlohmann::ordered_json& out, RefEncoder encodeRef) : _out(&out), _encodeRef(std::move(encodeRef)) {}

    void Bool(const char* name, bool& v) override { _Put(name, v); }
    void Int(const char* name, int& v) override { _Put(name, v); }
    void Float(const char* name, float& v) override { _Put(name, ShortestDouble(v)); }
    void String(const char* name, std::string& v) override { _Put(name, v); }
    void Floats(const char* name, float* v, int count) override;
    void Rotation(const char* name, glm::quat& v) override;
    void Enum(const char* name, int& v, const EnumInfo*) override { _Put(name, v); }
    void Reference(const char* name, RefAccess& ref) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, const std::function<void(Reflector&)>& body) override;
    void Asset(const char* name, std::string& path, const char*) override;

private:
    void _Put(const char* name, nlohmann::ordered_json value);

    nlohmann::ordered_json* _out;
    nlohmann::ordered_json _element;  // the value of a list element being written
    RefEncoder _encodeRef;
};

}  // namespace engine
