/*
 * Reads fields from JSON and writes them back, one call per field that a Reflect body names. The
 * reader looks a field up, checks its type and range, and reports a problem with its place. Lists
 * and records recurse: a null name stands for the list element at hand, which both classes keep in
 * _element, and a record gets a nested reader or writer of its own. CheckUnknownFields has to run
 * after the fields are read, because it compares the object's members with the names visited so
 * far.
 */
#include "engine/scene/JsonReflector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

void ContentReport::Error(const std::string& message) {
    _messages.push_back(message);
    if (_log) _log->Error(message);
}

// ---- reader ---------------------------------------------------------------------------------

bool WholeNumber(const json& j, int& out) {
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is true for unsigned values too: 18446744073709551615
    // read as a signed 64-bit number would become -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<int>(j.get<std::uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t i = j.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(kMin) || i > static_cast<std::int64_t>(kMax)) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (!j.is_number_float()) return false;
    // Compared as doubles before any conversion: 1e300 into an int would be undefined.
    double d = j.get<double>();
    // The negated range test also refuses NaN, for which both comparisons are false. 3.0 passes;
    // 3.5 fails because trunc gives 3.
    if (!(d >= kMin && d <= kMax) || d != std::trunc(d)) return false;
    out = static_cast<int>(d);
    return true;
}

bool FloatNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// An array of exactly `count` numbers that fit a float.
bool FloatArray(const json& j, float* out, int count) {
    // When a later number is bad, the ones before it are already in `out`, so the readers below
    // pass a local buffer instead of the field.
    if (!j.is_array() || static_cast<int>(j.size()) != count) return false;
    for (int i = 0; i < count; ++i)
        if (!FloatNumber(j[static_cast<size_t>(i)], out[i])) return false;
    return true;
}

namespace {

std::string OutOfRange(const json& j, const char* expected) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text + " is out of range: expected " + expected;
}

}  // namespace

JsonReader::JsonReader(const json& object, JsonReadContext& context, std::string where)
    : _object(&object), _context(&context), _where(std::move(where)) {}

JsonReader::JsonReader(const json& object, const JsonReader& outer, const char* name)
    : _object(&object), _context(outer._context), _outer(&outer), _nameInOuter(name) {}

std::string JsonReader::_Where() const {
    if (!_outer) return _where;
    // Recurses outward to the reader that was given its place as text. For a record in element 2
    // of "enemyList" this adds " field 'enemyList[2]'".
    return _outer->_Where() + " field '" + _outer->_NameOf(_nameInOuter) + "'";
}

std::string JsonReader::_NameOf(const char* name) const {
    return name ? std::string(name) : _ElementName(_list);
}

std::string JsonReader::_ElementName(const ListFrame* frame) {
    if (!frame) return {};
    // A list that is itself an element has no name and builds on the enclosing one: element 1 of
    // element 2 of "grid" becomes "grid[2][1]".
    return (frame->name ? std::string(frame->name) : _ElementName(frame->outer)) + "[" +
           std::to_string(frame->index) + "]";
}

const json* JsonReader::_Find(const char* name) {
    if (!name) return _element;
    if (!_object->is_object()) return nullptr;
    auto it = _object->find(name);
    if (it == _object->end()) {
        if (_context->requireEveryField) _Error(name, "missing; the default is used");
        return nullptr;
    }
    // Recorded before the caller checks the type, so a field of the wrong type is not reported as
    // unknown as well. The pointer is stored, not a copy: names must outlive the reader, as
    // literals do.
    if (!_context->ignoreUnknownFields) _visited.push_back(name);
    return &*it;
}

void JsonReader::_Error(const char* name, const std::string& problem) {
    if (!_context->report) return;
    _context->report->Error(_Where() + " field '" + _NameOf(name) + "': " + problem);
}

void JsonReader::CheckUnknownFields(std::initializer_list<const char*> ignored) {
    if (_context->ignoreUnknownFields || !_object->is_object()) return;
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        auto same = [&](const char* n) { return key == n; };
        if (std::any_of(_visited.begin(), _visited.end(), same)) continue;
        if (std::any_of(ignored.begin(), ignored.end(), same)) continue;
        _Error(key.c_str(), "unknown field");
    }
}

void JsonReader::Bool(const char* name, bool& v) {
    const json* j = _Find(name);
    if (!j) return;
    int i = 0;
    // A flag may also be written as 0 or 1, and as 1.0, since WholeNumber takes floats without a
    // fraction; 2 is an error.
    if (j->is_boolean())
        v = j->get<bool>();
    else if (WholeNumber(*j, i) && (i == 0 || i == 1))
        v = i == 1;
    else
        _Error(name, "expected true or false");
}

void JsonReader::Int(const char* name, int& v) {
    const json* j = _Find(name);
    if (!j) return;
    if (!j->is_number()) {
        _Error(name, "expected a whole number");
        return;
    }
    // WholeNumber writes `v` only on success, so the default survives an error.
    if (!WholeNumber(*j, v)) _Error(name, OutOfRange(*j, "a whole number from -2147483648 to 2147483647"));
}

void JsonReader::Float(const char* name, float& v) {
    const json* j = _Find(name);
    if (!j) return;
    if (!j->is_number())
        _Error(name, "expected a number");
    else if (!FloatNumber(*j, v))
        _Error(name, OutOfRange(*j, "a number of at most 3.4e38"));
}

void JsonReader::String(const char* name, std::string& v) {
    const json* j = _Find(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        _Error(name, "expected a string");
}

namespace {
// "#RRGGBB" or "#RRGGBBAA" to a colour in [0, 1].
bool ParseHexColour(const std::string& text, float* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Checked before `out` is touched: stoi would read "1g" as 1 and throw on "gg".
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    for (int c = 0; c < 4; ++c) {
        // Channels start at characters 1, 3, 5 and 7. In "#FF8000" red is 255 / 255 = 1 and green
        // 128 / 255, about 0.502; alpha would need 9 characters, so it becomes 1.
        size_t at = 1 + 2 * static_cast<size_t>(c);
        out[c] = at + 2 <= text.size() ? static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f : 1.0f;
    }
    return true;
}
}  // namespace

void JsonReader::Floats(const char* name, float* v, int count) {
    const json* j = _Find(name);
    if (!j) return;
    if (count == 4 && j->is_string()) {
        if (!ParseHexColour(j->get<std::string>(), v)) _Error(name, "expected a colour like \"#RRGGBB\"");
        return;
    }
    // A buffer keeps `v` whole: if the third number is bad, the first two must not have changed.
    // Its size is why a count above 16 is refused.
    float read[16] = {};
    if (count > 16 || !FloatArray(*j, read, count)) {
        _Error(name, "expected an array of " + std::to_string(count) + " numbers of at most 3.4e38");
        return;
    }
    std::copy(read, read + count, v);
}

void JsonReader::Rotation(const char* name, glm::quat& v) {
    const json* j = _Find(name);
    if (!j) return;
    glm::vec3 euler(0.0f);
    if (!FloatArray(*j, &euler.x, 3)) {
        _Error(name, "expected Euler angles [x, y, z] in degrees");
        return;
    }
    v = EulerToQuat(euler);
}

void JsonReader::Enum(const char* name, int& v, const EnumInfo* info) {
    const json* j = _Find(name);
    if (!j) return;
    int value = 0;
    // With no name table, or with unknown values tolerated, a number needs no name to be accepted.
    // Strings still have to match a name. A float such as 2.0 is refused here, unlike in Int.
    bool known = !info || _context->ignoreUnknownFields;
    if (j->is_number_integer() && WholeNumber(*j, value) && (known || info->NameOf(value))) {
        v = value;
    } else if (j->is_number_integer() && info) {
        _Error(name, j->dump() + " is not a value of " + info->typeName);
    } else if (j->is_string() && info) {
        if (!info->ValueOf(j->get<std::string>(), v))
            _Error(name, "'" + j->get<std::string>() + "' is not a value of " + info->typeName);
    } else {
        _Error(name, info ? std::string("expected a ") + info->typeName + " name or number" : "expected a number");
    }
}

void JsonReader::Reference(const char* name, RefAccess& ref) {
    const json* j = _Find(name);
    if (!j) return;
    if (j->is_null()) {
        ref.SetRaw(nullptr);
    } else if (j->is_string() && !j->get<std::string>().empty() && j->get<std::string>()[0] == '#') {
        // The target may not be built yet, so the path is queued. The setter outlives `ref` but
        // holds the address of the field itself, which must not move until the reference is
        // resolved. The place is turned into text now, while this reader and its outer ones still
        // exist.
        if (_context->refs)
            _context->refs->push_back({ref.DeferredSetter(), j->get<std::string>(),
                                       _Where() + " field '" + _NameOf(name) + "'"});
        else
            _Error(name, "references are not allowed here");
    } else if (j->is_object() && j->contains("$external") && (*j)["$external"].is_number_unsigned() &&
               _context->external) {
        ref.SetRaw(_context->external((*j)["$external"].get<size_t>()));
    } else {
        _Error(name, "expected null or a path like \"#child/grandchild:Type\"");
    }
}

void JsonReader::List(const char* name, ListAccess& list) {
    const json* j = _Find(name);
    if (!j) return;
    if (j->is_null()) {
        list.SetNull();
        return;
    }
    if (!j->is_array()) {
        _Error(name, "expected an array");
        return;
    }
    // Sized once, before any element is read: growing the list later could move elements whose
    // addresses queued references already hold.
    list.Resize(j->size());
    const json* saved = _element;
    ListFrame frame{name, 0, _list};
    _list = &frame;
    for (size_t i = 0; i < j->size(); ++i) {
        _element = &(*j)[i];
        frame.index = i;
        list.VisitElement(i, *this);
    }
    // Puts back the enclosing list's element and frame, so reading can go on there. `frame` is a
    // local, so _list must not point at it after the return.
    _element = saved;
    _list = frame.outer;
}

void JsonReader::Record(const char* name, const std::function<void(Reflector&)>& body) {
    const json* j = _Find(name);
    if (!j) return;
    if (!j->is_object()) {
        _Error(name, "expected an object");
        return;
    }
    JsonReader nested(*j, *this, name);
    body(nested);
    // The nested reader has its own visited names, so this covers the record's members alone, once
    // the body has read them.
    nested.CheckUnknownFields();
}

void JsonReader::Asset(const char* name, std::string& path, const char* assetKind) {
    const json* j = _Find(name);
    if (!j) return;
    if (j->is_null()) {
        path.clear();
        return;
    }
    if (!j->is_string()) {
        _Error(name, "expected a resource path");
        return;
    }
    path = j->get<std::string>();
    // A path that IsSafePath refuses is reported and emptied, so the field does not keep it. A
    // path with no asset behind it is reported further down but kept.
    if (!path.empty() && !Resources::IsSafePath(path)) {
        _Error(name, "unsafe resource path '" + path + "'");
        path.clear();
        return;
    }
    if (!path.empty() && _context->assetExists && !_context->assetExists(assetKind, path))
        _Error(name, std::string("no ") + assetKind + " at '" + path + "'");
}

// ---- writer ---------------------------------------------------------------------------------

double ShortestDouble(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    // Widened directly, 0.1f would be written as 0.10000000149011612; going through its text gives
    // the double nearest 0.1. The direct widening is used only if the text does not read back.
    return TextToDouble(FloatToText(v)).value_or(static_cast<double>(v));
}

void JsonWriter::_Put(const char* name, ordered_json value) {
    if (name)
        (*_out)[name] = std::move(value);
    else
        _element = std::move(value);
}

void JsonWriter::Floats(const char* name, float* v, int count) {
    ordered_json a = ordered_json::array();
    for (int i = 0; i < count; ++i) a.push_back(ShortestDouble(v[i]));
    _Put(name, std::move(a));
}

void JsonWriter::Rotation(const char* name, glm::quat& v) {
    glm::vec3 e = QuatToEuler(v);
    _Put(name, ordered_json::array({e.x, e.y, e.z}));
}

void JsonWriter::Reference(const char* name, RefAccess& ref) {
    Object* target = ref.Get();
    _Put(name, target && _encodeRef ? _encodeRef(target) : ordered_json(nullptr));
}

void JsonWriter::List(const char* name, ListAccess& list) {
    if (list.IsNull()) {
        _Put(name, nullptr);
        return;
    }
    ordered_json a = ordered_json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
        list.VisitElement(i, *this);
        // The visit calls back with a null name, which makes _Put leave the value in _element; it
        // is moved out before the next element replaces it. A nested list fills _element last,
        // with its whole array, so sharing the member works.
        a.push_back(std::move(_element));
    }
    _Put(name, std::move(a));
}

void JsonWriter::Record(const char* name, const std::function<void(Reflector&)>& body) {
    ordered_json o = ordered_json::object();
    JsonWriter nested(o, _encodeRef);
    body(nested);
    _Put(name, std::move(o));
}

void JsonWriter::Asset(const char* name, std::string& path, const char*) {
    // Null reads back as an empty path in JsonReader::Asset.
    _Put(name, path.empty() ? ordered_json(nullptr) : ordered_json(path));
}

}  // namespace engine
