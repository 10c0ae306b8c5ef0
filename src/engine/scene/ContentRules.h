// What a component tells the content check about rules its fields' types cannot express (a
// range, a count, fields that must agree): each problem names the file, the object, the
// component and the field, like the problems found while reading the fields.
#pragma once

#include <string>

#include "engine/scene/JsonReflector.h"

namespace engine {

class ContentRules {
public:
    // `where` is "file: object 'path' component 'Type'".
    ContentRules(ContentReport& report, std::string where) : _report(&report), _where(std::move(where)) {}

    void Error(const char* field, const std::string& problem) {
        _report->Error(_where + " field '" + field + "': " + problem);
    }

private:
    ContentReport* _report;
    std::string _where;
};

}  // namespace engine
