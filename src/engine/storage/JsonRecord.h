// Records as compact JSON text, for the preference store: fields by name in declaration order,
// enumerations as integers, empty references and absent optional lists as null. Reading never
// throws: invalid JSON or a value of the wrong shape gives false and a message.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Reflector.h"

namespace engine {

// The record listed by `body` as one JSON object.
std::string RecordToJson(const std::function<void(Reflector&)>& body);
// Reads a JSON object into the record listed by `body`. Members the record does not know are
// skipped; members it lacks keep the record's values. On false the record may be partly read.
bool RecordFromJson(const std::string& text, const std::function<void(Reflector&)>& body, std::string* error);

template <Reflectable T>
std::string ToJson(T& record) {
    return RecordToJson([&record](Reflector& r) { record.Reflect(r); });
}

template <Reflectable T>
bool FromJson(const std::string& text, T& record, std::string* error = nullptr) {
    return RecordFromJson(
        text, [&record](Reflector& r) { record.Reflect(r); }, error);
}

}  // namespace engine
