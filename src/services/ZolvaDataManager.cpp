/*
 * Keeps the toolkit's counters, first-launch time and unreported revenue amounts in the preference
 * store. An ad or level counter is raised and stored first, then compared with its milestone list,
 * and a match goes to the attribution manager through the hub. The counters work without a hub;
 * only the events need one.
 */
#include "services/ZolvaDataManager.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "services/AnalyticsManager.h"
#include "services/MmpManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void ZolvaDataManager::Reflect(engine::Reflector& r) {
    r("interstitialsWatchedMilestones", interstitialsWatchedMilestones);
    r("rewardedsWatchedMilestones", rewardedsWatchedMilestones);
    r("levelPlayedMilestones", levelPlayedMilestones);
}

void ZolvaDataManager::Awake() {
    ZolvaBehaviour::Awake();
    // Written only when absent, so later launches keep the first time. The store is called
    // directly here, which is why the name goes through GetKey first.
    if (!HasKey(TIMESTAMP)) GetEngine().prefs().SetLong(GetKey(TIMESTAMP), GetTimestamp());
}

int64_t ZolvaDataManager::GetTimestamp() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ZolvaDataManager::GetStoredTimestamp() {
    // With nothing stored the result is 0, and GetDiffTimestamp then gives the whole time since
    // 1970.
    return GetEngine().prefs().GetLong(GetKey(TIMESTAMP), 0);
}

std::map<std::string, double> ZolvaDataManager::GetRazIvidRevenue() {
    std::map<std::string, double> dict;
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so takes the same error path as an array or a number.
    nlohmann::json json = nlohmann::json::parse(GetString(RAZIVID_REVENUE, "{}"), nullptr, false);
    if (!json.is_object()) {
        GetLog().Error(std::string("[GameUtils] ZolvaDataManager : GetRazIvidRevenue : ") + GetKey(RAZIVID_REVENUE) +
                       " is not a JSON object; the amounts start again from nothing");
        return dict;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_number()) dict[it.key()] = it.value().get<double>();
    return dict;
}

void ZolvaDataManager::SetRazIvidRevenue(const std::map<std::string, double>& dict) {
    // Starting from an object makes an empty map save as {}; a default json value would save as
    // null, which GetRazIvidRevenue rejects.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : dict) json[key] = value;
    SetString(RAZIVID_REVENUE, json.dump());
}

int ZolvaDataManager::_Increment(const char* key) {
    int n = GetInt(key, 0) + 1;
    SetInt(key, n);
    return n;
}

void ZolvaDataManager::IncrementInterstitialsNb() {
    CheckMmpEvent(_Increment(INTERSTITIALS_NB), interstitialsWatchedMilestones, "_interstitials_watched");
}

void ZolvaDataManager::IncrementRewardedsNb() {
    CheckMmpEvent(_Increment(REWARDEDS_NB), rewardedsWatchedMilestones, "_rewardeds_watched");
}

void ZolvaDataManager::IncrementLevelPlayed() {
    CheckMmpEvent(_Increment(LEVEL_PLAYED), levelPlayedMilestones, "_level_played");
    if (ZOLVAMANAGER == nullptr) return;
    if (ZOLVAMANAGER->mmpManager) ZOLVAMANAGER->mmpManager->SendEvent("level_finished");
    if (ZOLVAMANAGER->analyticsManager) ZOLVAMANAGER->analyticsManager->SendSdkEvent("zolva_level_finished");
}

void ZolvaDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones,
                                     const std::string& endString) {
    // Only an exact match counts, so a milestone fires as the counter reaches it: the fifth
    // rewarded video sends "5_rewardeds_watched" and the sixth sends nothing.
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end()) return;
    if (ZOLVAMANAGER == nullptr || !ZOLVAMANAGER->mmpManager) return;
    ZOLVAMANAGER->mmpManager->SendEvent(std::to_string(value) + endString);
}

}  // namespace Zolva::GameUtils
