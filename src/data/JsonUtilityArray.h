// Arrays as bare JSON text ("[1,2]"), through a one-field record {"data":[...]} whose wrapper
// text is cut off on writing and added back on reading.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Reflector.h"
#include "engine/storage/JsonRecord.h"

namespace Zolva {

class JsonUtilityArray {
public:
    template <class T>
    struct ObjectJson {
        std::vector<T> data;
        void Reflect(engine::Reflector& r) { r("data", data); }
    };

    template <class T>
    static std::string ToJson(const std::vector<T>& data) {
        ObjectJson<T> wrapper{data};
        std::string text = engine::ToJson(wrapper);
        // {"data": in front, } behind.
        return text.substr(kWrapperHead.size(), text.size() - kWrapperHead.size() - 1);
    }

    // An empty array when `str` is not a JSON array of T.
    template <class T>
    static std::vector<T> FromJson(const std::string& str) {
        std::vector<T> data;
        TryFromJson(str, data, nullptr);
        return data;
    }

    // False, with `data` empty and `error` saying why, when `str` is not a JSON array of T.
    template <class T>
    static bool TryFromJson(const std::string& str, std::vector<T>& data, std::string* error) {
        ObjectJson<T> wrapper;
        bool ok = engine::FromJson(kWrapperHead + str + "}", wrapper, error);
        data = ok ? std::move(wrapper.data) : std::vector<T>{};
        return ok;
    }

private:
    static inline const std::string kWrapperHead = "{\"data\":";
};

}  // namespace Zolva
