// Haptic feedback with a rate limit per key: each preset with the caller's key vibrates at
// most once per `delta` seconds of game time, and only when the configuration and the
// player's setting allow it.
#pragma once

#include <string>
#include <unordered_map>

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class VibrationManager : public BaseManager {
public:
    ENGINE_COMPONENT(VibrationManager)

    void SoftImpact(float delta, const std::string& key);
    void LightImpact(float delta, const std::string& key);
    void MediumImpact(float delta, const std::string& key);
    void HeavyImpact(float delta, const std::string& key);
    void RigidImpact(float delta, const std::string& key);
    void Failure(float delta, const std::string& key);
    void Selection(float delta, const std::string& key);
    void Success(float delta, const std::string& key);
    void Warning(float delta, const std::string& key);
    // Heavy above 0.66, medium above 0.33, light otherwise.
    void SmartImpact(float impact, float delta, const std::string& key);

private:
    void _Vibrate(engine::HapticPattern pattern, float delta, const std::string& key);
    bool _IsAllowed();

    // Key -> earliest game time (seconds) at which it may vibrate again.
    std::unordered_map<std::string, double> _vibrations;
};

}  // namespace Zolva::GameUtils
