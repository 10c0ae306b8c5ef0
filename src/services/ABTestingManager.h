// A/B-test samples: the player's sample is drawn once among "control" and the configured
// samples (each versioned, "3-Blue"), kept in the preference store until the configuration's
// version changes, and compared with the game's test names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class ZolvaConfig;

class ABTestingManager : public BaseManager {
public:
    ENGINE_COMPONENT(ABTestingManager)

    static constexpr const char* PLAYER_SAMPLE = "ZOLVA_PLAYER_SAMPLE";

    std::string GetPlayerSample();
    // Whether the player's sample is test `a` of the current version; cached for the run.
    bool IsPlayerSample(const std::string& a);
    bool IsPlayerSampleContaine(const std::string& a);
    // "control" then the configured samples, converted; empty when none is configured.
    std::vector<std::string> GetABSamples();
    float GetABPercent();
    // Draws and stores the player's sample unless one of the current version is stored.
    void GenerateSample();
    // Stores `sample` (the empty text too); without a text, removes the stored sample.
    void SetSample(const std::optional<std::string>& sample);
    std::string GetSample();
    bool IsSample();
    // The trimmed sample, behind "<ABVersion>-" unless `allVersion`.
    std::string ConvertSample(const std::string& sample, bool allVersion);
    static bool ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test);

protected:
    void OnEnable() override;

private:
    const ZolvaConfig* _Config(const char* operation) const;
    bool _IsCurrentSample();

    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
    bool _enabledOnce = false;
};

}  // namespace Zolva::GameUtils
