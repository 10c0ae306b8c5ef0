// The toolkit's own keyed store (prefix empty, version 1): the player's service settings,
// the consent answers, and the watched-ads and played-levels counters whose milestones
// become attribution events. The consent keys read true when absent (their stored default),
// but a consent the player never answered allows nothing: see IsGdprAnswered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/ADataManager.h"

namespace Zolva::GameUtils {

class ZolvaDataManager : public ADataManager {
public:
    ENGINE_COMPONENT(ZolvaDataManager)

    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* ADSSHOW = "ADSSHOW";
    static constexpr const char* RAZIVID_REVENUE = "RAZIVID_REVENUE";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GDPR_ADS = "GDPR_ADS";
    static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
    static constexpr int DEFAULT_VIBRATION = 1;
    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;

    std::vector<int> interstitialsWatchedMilestones{10, 15, 20};
    std::vector<int> rewardedsWatchedMilestones{2, 5, 7};
    std::vector<int> levelPlayedMilestones{1, 5, 10, 20, 50};

    ZolvaDataManager() : ADataManager("", 1) {}

    bool GetVibration() { return GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
    void SetVibration(bool enable) { SetInt(VIBRATION, enable ? 1 : 0); }
    void ToggleVibration() { SetVibration(!GetVibration()); }
    bool GetSoundEffect() { return GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
    void SetSoundEffect(bool enable) { SetInt(SOUNDEFFECT, enable ? 1 : 0); }
    void ToggleSoundEffect() { SetSoundEffect(!GetSoundEffect()); }
    bool GetSoundMusic() { return GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
    void SetSoundMusic(bool enable) { SetInt(SOUNDMUSIC, enable ? 1 : 0); }
    void ToggleSoundMusic() { SetSoundMusic(!GetSoundMusic()); }
    bool GetAdsShow() { return GetInt(ADSSHOW, 1) == 1; }

    // Revenue amounts not reported yet, by format + network + country (a JSON object).
    std::map<std::string, double> GetRazIvidRevenue();
    void SetRazIvidRevenue(const std::map<std::string, double>& dict);

    std::string GetAdvertisingId() { return GetString(ADVERTISING_ID, ""); }
    void SetAdvertisingId(const std::string& id) { SetString(ADVERTISING_ID, id); }
    std::string GetLanguage() { return GetString(LANGUAGE, "EN"); }
    void SetLanguage(const std::string& lang) { SetString(LANGUAGE, lang); }
    bool HasLanguage() { return HasKey(LANGUAGE); }

    bool GetGdprAds() { return GetBool(GDPR_ADS, true); }
    void SetGdprAds(bool consent) { SetBool(GDPR_ADS, consent); }
    bool GetGdprAnalytics() { return GetBool(GDPR_ANALYTICS, true); }
    void SetGdprAnalytics(bool analytics) { SetBool(GDPR_ANALYTICS, analytics); }
    // The consent screen stores both answers together: until then neither key exists.
    bool IsGdprAnswered() { return HasKey(GDPR_ANALYTICS) && HasKey(GDPR_ADS); }
    // Analytics and attribution may send, and ads may be personalised, only once answered yes.
    bool CanSendAnalytics() { return IsGdprAnswered() && GetGdprAnalytics(); }
    bool CanPersonaliseAds() { return IsGdprAnswered() && GetGdprAds(); }

    int GetInterstitialsNb() { return GetInt(INTERSTITIALS_NB, 0); }
    int GetRewardedsNb() { return GetInt(REWARDEDS_NB, 0); }
    int GetLevelPlayed() { return GetInt(LEVEL_PLAYED, 0); }
    void IncrementInterstitialsNb();
    void IncrementRewardedsNb();
    // One more finished game: its milestone event, then "level_finished" on every call.
    void IncrementLevelPlayed();

    // Whole seconds since 1970-01-01 UTC.
    static int64_t GetTimestamp();
    // The first launch's time, kept in 64 bits (an older 32-bit value reads the same).
    int64_t GetStoredTimestamp();
    // Seconds since the first launch.
    int64_t GetDiffTimestamp() { return GetTimestamp() - GetStoredTimestamp(); }

    // Sends `value` + `endString` as an attribution event when `value` is one of `milestones`.
    void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    // Stores the counter under `key` plus one and returns it.
    int _Increment(const char* key);
};

}  // namespace Zolva::GameUtils
