/*
 * Gives the player one A/B sample and answers whether it is a given test. GetPlayerSample is the
 * entry: GenerateSample draws only when the stored text does not fit the current version, the
 * result goes through the preference store, and _sample keeps it in memory for later calls.
 * IsPlayerSample adds a cache of answers on top. Without a ZolvaManager, _Config logs an error and
 * returns null, and the callers fall back to version 0 or to no samples.
 */
#include "services/ABTestingManager.h"

#include <algorithm>

#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    // For " Blue " first is 1 and the last kept index is 4, so 4 - 1 + 1 = 4 characters remain.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

void ABTestingManager::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    const ZolvaConfig* config = _Config("OnEnable");
    // Building this log line calls GetPlayerSample, so with the debug log on the draw already
    // happens here.
    if (config && config->ABDebugLog) GetLog().Info("[AB Testing] : " + GetPlayerSample());
}

const ZolvaConfig* ABTestingManager::_Config(const char* operation) const {
    if (IsInit()) return &ZOLVAMANAGER->config();
    GetLog().Error(std::string("[GameUtils] ABTestingManager : ") + operation +
                   " : no ZolvaManager in the scene");
    return nullptr;
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) {
    if (allVersion) return Trim(sample);
    const ZolvaConfig* config = _Config("ConvertSample");
    int version = config ? config->ABVersion : 0;
    return std::to_string(version) + "-" + Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() {
    const ZolvaConfig* config = _Config("GetABSamples");
    if (!config || config->ABSamples.empty()) return {};
    std::vector<std::string> samples{ConvertSample("control", false)};
    for (const std::string& sample : config->ABSamples) samples.push_back(ConvertSample(sample, false));
    return samples;
}

float ABTestingManager::GetABPercent() {
    size_t count = GetABSamples().size();
    return count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
}

// A stored sample of another version draws again: an old one would match no test for ever.
bool ABTestingManager::_IsCurrentSample() {
    if (!IsSample()) return false;
    std::string sample = GetSample();
    // An empty text is what a draw without configured samples stores; it stays current only until
    // samples are configured.
    if (sample.empty()) return GetABSamples().empty();
    const ZolvaConfig* config = _Config("GenerateSample");
    // The dash is part of the test: version 1 must not accept "12-Blue".
    return sample.starts_with(std::to_string(config ? config->ABVersion : 0) + "-");
}

void ABTestingManager::GenerateSample() {
    if (_IsCurrentSample()) return;
    std::vector<std::string> samples = GetABSamples();
    float percent = GetABPercent();
    // In [0, 1): a draw of exactly 1 would fall past the last sample.
    float r = GetRandom().Fraction();
    std::string drawn;
    for (size_t i = 0; i < samples.size(); ++i) {
        // With three samples percent is about 0.333; r = 0.5 fails against 0.333, passes against
        // 0.667 and picks the second. No samples leave drawn empty, which is stored too.
        if (r < percent * static_cast<float>(i + 1)) {
            drawn = samples[i];
            break;
        }
    }
    SetSample(drawn);
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    engine::PreferenceStore& prefs = GetEngine().prefs();
    if (sample)
        prefs.SetString(PLAYER_SAMPLE, *sample);
    else
        prefs.DeleteKey(PLAYER_SAMPLE);
}

std::string ABTestingManager::GetSample() {
    return GetEngine().prefs().GetString(PLAYER_SAMPLE, "");
}

bool ABTestingManager::IsSample() {
    return GetEngine().prefs().HasKey(PLAYER_SAMPLE);
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    const ZolvaConfig* config = _Config("GetPlayerSample");
    // Development builds may force a sample for the run; it is never stored.
    if (ZolvaManager::kDevelopmentBuild && config && !config->ABForcedSample.empty())
        _sample = ConvertSample(config->ABForcedSample, false);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& a) {
    auto it = _results.find(a);
    if (it != _results.end()) return it->second;
    bool result = GetPlayerSample() == ConvertSample(a, false);
    // Keyed by the text as passed, before trimming, so "Blue" and " Blue" get separate entries
    // with the same answer.
    _results.emplace(a, result);
    return result;
}

bool ABTestingManager::IsPlayerSampleContaine(const std::string& a) {
    const ZolvaConfig* config = _Config("IsPlayerSampleContaine");
    std::string prefix = std::to_string(config ? config->ABVersion : 0) + "-";
    // An empty sample fails the prefix check below, so it matches no text, not even an empty one.
    std::string sample = GetPlayerSample();
    return sample.starts_with(prefix) && sample.find(a) != std::string::npos;
}

bool ABTestingManager::ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test) {
    return std::find(abSamples.begin(), abSamples.end(), test) != abSamples.end();
}

}  // namespace Zolva::GameUtils
