// The toolkit's sound service: named effects on channels with a repeat delay, pitch, looping
// and 3-D placement, and one looping music track, each behind the configuration's switch and
// the player's setting. Clips come from its own SoundResourcesManager, loaded by name at start.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "services/BaseManager.h"
#include "util/ZolvaObjectExtensions.h"

namespace Zolva {
class SoundResourcesManager;
}

namespace Zolva::GameUtils {

class SoundManager : public BaseManager {
public:
    ENGINE_COMPONENT(SoundManager)

    struct SoundEffectSetup {
        float delta = 0.03f;  // seconds of game time before the same channel plays again
        std::string key;      // suffix that separates independent channels of one effect
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        engine::Transform* spacialParent = nullptr;  // set: the sound is placed on it, in 3-D
        float spacialMaxDistance = 10.0f;            // metres at which a 3-D sound has faded out
    };

    struct SoundElement {
        engine::Ref<engine::AudioSource> audioSource;
        double time = 0.0;  // game time before which the channel does not play again
    };

    void PlayEffect(std::string_view song, float volume = 1.0f, std::string_view key = "", float delta = 0.03f);
    void PlayEffect(std::string_view song, float volume, float pitch, std::string_view key, float delta);
    void PlayEffect(std::string_view song, float volume, float pitch, bool loop, std::string_view key,
                    float delta);
    void PlayEffect(std::string_view song, float volume, float pitch, engine::Transform* spacialParent,
                    float spacialMaxDistance, bool loop, std::string_view key, float delta);
    void PlayEffect(std::string_view song, const SoundEffectSetup& setup);

    void PauseEffect(std::string_view song);
    void UnPauseEffect(std::string_view song);
    void StopEffect(std::string_view song);
    engine::AudioSource* GetEffectAudioSource(std::string_view song);

    bool CanMusic();
    void PlayMusic(std::string_view song, float volume);
    // The ads service pauses the music while a full-screen ad shows, then resumes it.
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    // Follows the player's music setting (the settings panel calls it after a toggle).
    void CheckStartStopMusic();

    // A child object named `n` (the type's name when empty) under the service, with a new T.
    template <class T>
    T& AddChildObject(const std::string& n);

    // Game code's calls: the hub's sound service, or nothing when there is none.
    static SoundManager* Get();
    // A plain effect on its own channel, if the game has a sound service.
    static void Play(std::string_view song, float volume = 1.0f, float pitch = 1.0f);
    // A 3-D effect placed on `at`, heard up to `maxDistance` metres from the listener.
    static void PlayAt(std::string_view song, engine::Transform& at, float volume = 1.0f, float pitch = 1.0f,
                       float maxDistance = kGameMaxDistance);
    // The arena camera sits 15 to 25 m from the fight: its 3-D sounds fade out well beyond that.
    static constexpr float kGameMaxDistance = 60.0f;

    engine::AudioSource* musicSource() const { return _audioSourceMusics.Get(); }
    const std::string& musicName() const { return _musicName; }
    SoundResourcesManager* resources() const { return _rc.Get(); }

protected:
    void Awake() override;
    // Settings changed by anything else than the panel are obeyed from this frame on.
    void Update() override;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Channels = std::unordered_map<std::string, SoundElement, NameHash, std::equal_to<>>;

    bool _EffectsOn();
    bool _MusicSetting();
    void _RefreshSettings();
    const std::string& _ChannelName(std::string_view song, std::string_view key);
    SoundElement* _Channel(std::string_view name);
    engine::AudioSource& _NewSource(std::string_view song);
    void _StopAllEffects();

    engine::Ref<engine::AudioSource> _audioSourceMusics;
    Channels _effects;
    engine::Ref<SoundResourcesManager> _rc;
    std::string _musicName;    // the track playing (or paused)
    std::string _wantedMusic;  // the track last asked for, even while music was off
    float _wantedVolume = 1.0f;
    // The player's settings, read again only after the store changed: plays stay cheap.
    const engine::PreferenceStore* _settingsStore = nullptr;
    unsigned long _settingsRevision = 0;
    bool _effectSetting = true;
    bool _musicSetting = true;
    bool _lastEffectSetting = true;
    bool _lastMusicSetting = true;
    std::string _channelScratch;  // channel name being built, reused so plays do not allocate
};

template <class T>
T& SoundManager::AddChildObject(const std::string& n) {
    return ZolvaObjectExtensions::AddChildObject<T>(gameObject(), n);
}

}  // namespace Zolva::GameUtils
