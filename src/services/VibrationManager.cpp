/*
 * Turns a haptic preset, a delay and a caller's key into a platform vibration. The public calls
 * differ in the preset they name, and SmartImpact picks one from a strength; they meet in
 * _Vibrate, which asks _IsAllowed and then looks up the time kept in _vibrations. A call that
 * fails either test is dropped, not queued.
 */
#include "services/VibrationManager.h"

#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

using engine::HapticPattern;

void VibrationManager::SoftImpact(float delta, const std::string& key) {
    _Vibrate(HapticPattern::SoftImpact, delta, key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
    _Vibrate(HapticPattern::LightImpact, delta, key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    _Vibrate(HapticPattern::MediumImpact, delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
    _Vibrate(HapticPattern::HeavyImpact, delta, key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
    _Vibrate(HapticPattern::RigidImpact, delta, key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
    _Vibrate(HapticPattern::Failure, delta, key);
}
void VibrationManager::Selection(float delta, const std::string& key) {
    _Vibrate(HapticPattern::Selection, delta, key);
}
void VibrationManager::Success(float delta, const std::string& key) {
    _Vibrate(HapticPattern::Success, delta, key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
    _Vibrate(HapticPattern::Warning, delta, key);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    if (impact > 0.66f)
        HeavyImpact(delta, key);
    else if (impact > 0.33f)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}

bool VibrationManager::_IsAllowed() {
    // IsInit() is tested first because config() is reached through the hub reference.
    if (!IsInit() || !ZOLVAMANAGER->config().Vibration) return false;
    // The player's setting reads as on (its default) when the hub has no store.
    return !ZOLVAMANAGER->dataManager || ZOLVAMANAGER->dataManager->GetVibration();
}

void VibrationManager::_Vibrate(HapticPattern pattern, float delta, const std::string& key) {
    if (!_IsAllowed()) return;
    // The preset is part of the key, so SmartImpact with "hit" at 0.5 and then 0.9 runs two
    // separate limits, one medium and one heavy.
    std::string fullKey = std::string(engine::ToString(pattern)) + "-" + key;
    double now = GetTime().time;
    auto it = _vibrations.find(fullKey);
    if (it != _vibrations.end() && now < it->second) return;
    // Written only when a vibration goes out, so refused calls don't prolong the wait. With delta
    // 0.5 at time 10.0, a call at 10.4 is dropped and one at 10.5 passes.
    _vibrations[fullKey] = now + delta;
    if (ZOLVAMANAGER->config().VibrationDebugLog) GetLog().Info("[Vibration] " + fullKey);
    GetEngine().platform.Vibrate(pattern, GetLog());
}

}  // namespace Zolva::GameUtils
