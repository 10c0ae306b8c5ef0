/*
 * Turns a record into compact JSON text and back by handing a JSON writer or reader to a callback
 * that lists the record's fields.
 */
#include "engine/storage/JsonRecord.h"

#include <nlohmann/json.hpp>

#include "engine/scene/JsonReflector.h"

namespace engine {

std::string RecordToJson(const std::function<void(Reflector&)>& body) {
    // Starting from an object makes a body without fields give "{}" and not "null".
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    JsonWriter writer(out, nullptr);
    body(writer);
    // Bytes that are not UTF-8 are replaced rather than thrown about.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

bool RecordFromJson(const std::string& text, const std::function<void(Reflector&)>& body,
                    std::string* error) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        SetError(error, std::string("not valid JSON: ") + e.what());
        return false;
    }
    // Text such as "[1]" parses but has no named members, so it is refused before the record is
    // touched.
    if (!parsed.is_object()) {
        SetError(error, std::string("expected a JSON object, got ") + parsed.type_name());
        return false;
    }
    ContentReport report;
    JsonReadContext context;
    context.report = &report;
    context.ignoreUnknownFields = true;
    JsonReader reader(parsed, context, "record");
    body(reader);
    // The reader collects problems in the report, so success is known only after the body ends;
    // the first message is passed on.
    if (report.errorCount() == 0) return true;
    SetError(error, report.messages().front());
    return false;
}

}  // namespace engine
