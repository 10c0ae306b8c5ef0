#include "services/ZolvaDataManager.h"

#include <algorithm>
#include <chrono>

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
    if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, static_cast<int>(GetTimestamp()));
}

long ZolvaDataManager::GetTimestamp() {
    using namespace std::chrono;
    return static_cast<long>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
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
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end()) return;
    if (ZOLVAMANAGER == nullptr || !ZOLVAMANAGER->mmpManager) return;
    ZOLVAMANAGER->mmpManager->SendEvent(std::to_string(value) + endString);
}

}  // namespace Zolva::GameUtils
