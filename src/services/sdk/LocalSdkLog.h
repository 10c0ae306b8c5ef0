// The local stand-in for what the outside services' SDKs would send: every call an SDK gets
// (start, event, consent) becomes one JSON line, kept in memory and appended to
// "sdk-events.log" in the data folder when there is one. Secrets given to an SDK never appear.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Zolva::GameUtils {

class LocalSdkLog {
public:
    static constexpr const char* FILE_NAME = "sdk-events.log";

    // `sdk` names the service in every line ("attribution-primary", "analytics", ...).
    LocalSdkLog(std::string sdk, std::string dataFolder);

    // One line {"sdk": ..., "call": ..., "time": <unix seconds>, ...fields}.
    void Write(const std::string& call, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    // The lines of this SDK, oldest first (kept for the run).
    const std::vector<nlohmann::ordered_json>& lines() const { return _lines; }
    // The "name" of every "event" line, in order.
    std::vector<std::string> EventNames() const;

private:
    std::string _sdk;
    std::string _file;  // empty: memory only
    std::vector<nlohmann::ordered_json> _lines;
};

}  // namespace Zolva::GameUtils
