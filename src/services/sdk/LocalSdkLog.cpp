/*
 * Turns each SDK call into an ordered JSON object, appends it to the log file if there is one,
 * then moves it into the in-memory list that EventNames filters.
 */
#include "services/sdk/LocalSdkLog.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace Zolva::GameUtils {

LocalSdkLog::LocalSdkLog(std::string sdk, std::string dataFolder) : _sdk(std::move(sdk)) {
    if (!dataFolder.empty()) _file = (std::filesystem::path(dataFolder) / FILE_NAME).string();
}

void LocalSdkLog::Write(const std::string& call, nlohmann::ordered_json fields) {
    using namespace std::chrono;
    nlohmann::ordered_json line;
    line["sdk"] = _sdk;
    line["call"] = call;
    line["time"] = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Copied last, so a field named "time" replaces the clock value set above while keeping its
    // place in the line.
    for (auto& [key, value] : fields.items()) line[key] = value;
    if (!_file.empty()) {
        std::ofstream out(_file, std::ios::app);
        out << line.dump() << '\n';
    }
    _lines.push_back(std::move(line));
}

std::vector<std::string> LocalSdkLog::EventNames() const {
    std::vector<std::string> names;
    for (const auto& line : _lines)
        if (line["call"] == "event") names.push_back(line.value("name", ""));
    return names;
}

}  // namespace Zolva::GameUtils
