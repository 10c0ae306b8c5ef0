/*
 * Plays effects and music by name, after checking both the configuration switch and the player's
 * setting. An effect runs on a channel named song plus key, which owns one audio source and the
 * time before which it refuses to play again. Music has a single source, made on first use, and
 * remembers the wanted track apart from the current one so that a request made while music is off
 * is not lost. Settings are cached, and Update compares them with the last values seen to act on a
 * change.
 */
#include "data/SoundManager.h"

#include "data/SoundResourcesManager.h"
#include "services/ZolvaConfig.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

constexpr const char* kEffectObjectPrefix = "AudioSourceEffects-";
constexpr const char* kMusicObject = "AudioSourceMusics";

}  // namespace

void SoundManager::Awake() {
    BaseManager::Awake();
    _rc = &AddChildObject<SoundResourcesManager>("");
    _RefreshSettings();
    // Starting equal to the settings just read keeps the first Update from taking them for a
    // change.
    _lastEffectSetting = _effectSetting;
    _lastMusicSetting = _musicSetting;
}

// ---- settings ------------------------------------------------------------------------------

void SoundManager::_RefreshSettings() {
    engine::PreferenceStore& store = GetEngine().prefs();
    // Both the store's address and its revision must match for the cached values to hold; a
    // swapped store could carry the same revision number.
    if (&store == _settingsStore && store.revision() == _settingsRevision) return;
    _settingsStore = &store;
    _settingsRevision = store.revision();
    ZolvaDataManager* data = ZOLVAMANAGER ? ZOLVAMANAGER->dataManager.Get() : nullptr;
    // Without a data service both settings count as on.
    _effectSetting = !data || data->GetSoundEffect();
    _musicSetting = !data || data->GetSoundMusic();
}

bool SoundManager::_EffectsOn() {
    _RefreshSettings();
    return (!ZOLVAMANAGER || ZOLVAMANAGER->config().SoundEffect) && _effectSetting;
}

bool SoundManager::_MusicSetting() {
    _RefreshSettings();
    return _musicSetting;
}

bool SoundManager::CanMusic() {
    return (!ZOLVAMANAGER || ZOLVAMANAGER->config().SoundMusic) && _MusicSetting();
}

void SoundManager::Update() {
    _RefreshSettings();
    if (_effectSetting != _lastEffectSetting) {
        _lastEffectSetting = _effectSetting;
        // Switching effects off silences what is sounding now, loops included. Switching them on
        // restarts nothing; later plays simply pass the check again.
        if (!_effectSetting) _StopAllEffects();
    }
    if (_musicSetting != _lastMusicSetting) {
        _lastMusicSetting = _musicSetting;
        CheckStartStopMusic();
    }
}

void SoundManager::_StopAllEffects() {
    for (auto& [name, element] : _effects)
        if (engine::AudioSource* source = element.audioSource.Get()) source->Stop();
}

// ---- effects -------------------------------------------------------------------------------

void SoundManager::PlayEffect(std::string_view song, float volume, std::string_view key, float delta) {
    // The overloads only fill a setup and hand it on; fields they do not take keep the defaults of
    // SoundEffectSetup.
    SoundEffectSetup s;
    s.volume = volume;
    s.key = key;
    s.delta = delta;
    PlayEffect(song, s);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, std::string_view key, float delta) {
    SoundEffectSetup s;
    s.volume = volume;
    s.pitch = pitch;
    s.key = key;
    s.delta = delta;
    PlayEffect(song, s);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, bool loop, std::string_view key,
                              float delta) {
    SoundEffectSetup s;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.key = key;
    s.delta = delta;
    PlayEffect(song, s);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, engine::Transform* spacialParent,
                              float spacialMaxDistance, bool loop, std::string_view key, float delta) {
    SoundEffectSetup s;
    s.volume = volume;
    s.pitch = pitch;
    s.spacialParent = spacialParent;
    s.spacialMaxDistance = spacialMaxDistance;
    s.loop = loop;
    s.key = key;
    s.delta = delta;
    PlayEffect(song, s);
}

// The common play step.
void SoundManager::PlayEffect(std::string_view song, const SoundEffectSetup& s) {
    if (!_EffectsOn()) return;
    // The empty iterator only fills the branch without a loader; the test below checks _rc first,
    // so it is never compared or read.
    auto clipIt = _rc ? _rc->effects.find(song) : SoundResourcesManager::Clips::iterator{};
    if (!_rc || clipIt == _rc->effects.end() || !clipIt->second) {
        GetLog().Error("[SOUNDMANAGER] EFFECT NOT FOUND " + std::string(song));
        return;
    }
    // This refers to the shared _channelScratch, so the name holds only until the next
    // _ChannelName call. The map stores its own copy on emplace.
    const std::string& name = _ChannelName(song, s.key);
    double now = GetTime().time;
    SoundElement* element = _Channel(name);
    // A play that comes too early is dropped, not queued. With delta 0.03, a play at 10.00 blocks
    // the channel until 10.03, so one at 10.02 is not heard.
    if (element && now < element->time) return;
    if (!element) element = &_effects.emplace(name, SoundElement{}).first->second;
    // A 3-D channel's source dies with the object it was placed on: the channel gets a new one.
    if (!element->audioSource) element->audioSource = &_NewSource(song);
    element->time = now + s.delta;
    engine::AudioSource& source = *element->audioSource;
    source.volume = s.volume;
    source.pitch = s.pitch;
    // Zero local position puts the source exactly on the parent. It now belongs to that object and
    // goes when the object does.
    if (s.spacialParent) {
        source.transform().SetParent(s.spacialParent, false);
        source.transform().SetLocalPosition(glm::vec3(0.0f));
        source.maxDistance = s.spacialMaxDistance;
        source.spatialBlend = 1.0f;
        source.rolloffMode = engine::AudioRolloffMode::Custom;
    }
    engine::AudioClip& clip = *clipIt->second;
    // A one-shot leaves source.clip unset. PauseEffect and UnPauseEffect rely on this to tell
    // loops from one-shots.
    if (!s.loop) {
        source.PlayOneShot(clip);
        return;
    }
    source.clip = engine::AssetRef<engine::AudioClip>(&clip);
    source.loop = true;
    source.Play();
}

const std::string& SoundManager::_ChannelName(std::string_view song, std::string_view key) {
    // assign keeps the buffer's capacity, so song "Hit" with key "3D" becomes "Hit3D" without a
    // new allocation once the buffer is large enough.
    _channelScratch.assign(song);
    _channelScratch.append(key);
    return _channelScratch;
}

SoundManager::SoundElement* SoundManager::_Channel(std::string_view name) {
    auto it = _effects.find(name);
    return it == _effects.end() ? nullptr : &it->second;
}

engine::AudioSource& SoundManager::_NewSource(std::string_view song) {
    return AddChildObject<engine::AudioSource>(kEffectObjectPrefix + std::string(song));
}

// Expects the full channel name: an effect played with a key is found only as song plus key. An
// unknown channel is ignored silently, while a one-shot channel logs an error.
void SoundManager::PauseEffect(std::string_view song) {
    SoundElement* element = _Channel(song);
    if (!element) return;
    engine::AudioSource* source = element->audioSource.Get();
    if (source && source->loop && source->clip) {
        source->Pause();
        return;
    }
    GetLog().Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + std::string(song));
}

void SoundManager::UnPauseEffect(std::string_view song) {
    SoundElement* element = _Channel(song);
    if (!element) return;
    engine::AudioSource* source = element->audioSource.Get();
    if (source && source->loop && source->clip) {
        source->UnPause();
        return;
    }
    GetLog().Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + std::string(song));
}

void SoundManager::StopEffect(std::string_view song) {
    SoundElement* element = _Channel(song);
    if (!element) {
        GetLog().Error("[SOUNDMANAGER] EFFECT NOT FOUND " + std::string(song));
        return;
    }
    // The channel entry outlives its source, so a 3-D source that went with its parent leaves
    // nothing to stop.
    if (engine::AudioSource* source = element->audioSource.Get()) source->Stop();
}

// May return null without an error when the channel is known but its source is gone.
engine::AudioSource* SoundManager::GetEffectAudioSource(std::string_view song) {
    SoundElement* element = _Channel(song);
    if (!element) {
        GetLog().Error("[SOUNDMANAGER] EFFECT NOT FOUND " + std::string(song));
        return nullptr;
    }
    return element->audioSource.Get();
}

// ---- music ---------------------------------------------------------------------------------

void SoundManager::PlayMusic(std::string_view song, float volume) {
    // Recorded before the CanMusic check, so that CheckStartStopMusic can start this track later.
    _wantedMusic = song;
    _wantedVolume = volume;
    if (!CanMusic()) return;
    if (!_audioSourceMusics) {
        _audioSourceMusics = &AddChildObject<engine::AudioSource>(kMusicObject);
        _audioSourceMusics->loop = true;
    }
    auto it = _rc ? _rc->musics.find(song) : SoundResourcesManager::Clips::iterator{};
    // On a missing clip the source keeps its earlier track and _musicName stays as it was.
    if (!_rc || it == _rc->musics.end() || !it->second) {
        GetLog().Error("[SOUNDMANAGER] MUSIC NOT FOUND " + std::string(song));
        return;
    }
    _audioSourceMusics->clip = engine::AssetRef<engine::AudioClip>(it->second.Get());
    _audioSourceMusics->volume = volume;
    _audioSourceMusics->Play();
    _musicName = song;
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

void SoundManager::UnPauseMusic() {
    // The check keeps a resume, such as the one after an ad, from bringing back music the player
    // has switched off.
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

void SoundManager::StopMusic() {
    if (!_audioSourceMusics) return;
    _audioSourceMusics->Stop();
    // Dropping the clip marks the music as not started, and clearing _wantedMusic keeps a later
    // settings toggle from starting the stopped track again.
    _audioSourceMusics->clip = engine::AssetRef<engine::AudioClip>();
    _musicName.clear();
    _wantedMusic.clear();
}

void SoundManager::CheckStartStopMusic() {
    // Music asked for while it was switched off starts when the player switches it on.
    bool started = _audioSourceMusics && _audioSourceMusics->clip;
    if (!started && !_wantedMusic.empty() && CanMusic()) {
        // The copy matters: PlayMusic assigns its argument to _wantedMusic, so a view into that
        // same string would be read while it is overwritten.
        PlayMusic(std::string(_wantedMusic), _wantedVolume);
        return;
    }
    if (!_audioSourceMusics) return;
    if (_MusicSetting())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

// ---- game code's calls ---------------------------------------------------------------------

SoundManager* SoundManager::Get() {
    return ZOLVAMANAGER ? ZOLVAMANAGER->soundManager.Get() : nullptr;
}

void SoundManager::Play(std::string_view song, float volume, float pitch) {
    // The 0.03 second delay merges bursts: ten calls for one effect in the same frame sound once.
    if (SoundManager* sound = Get()) sound->PlayEffect(song, volume, pitch, "", 0.03f);
}

void SoundManager::PlayAt(std::string_view song, engine::Transform& at, float volume, float pitch,
                          float maxDistance) {
    // The "3D" key gives placed sounds their own channel, so a plain Play of the same song keeps
    // its own unplaced source and its own delay. All placed plays of one song share that channel,
    // so two of them within 0.03 seconds give one sound, at the first place.
    if (SoundManager* sound = Get()) sound->PlayEffect(song, volume, pitch, &at, maxDistance, false, "3D", 0.03f);
}

}  // namespace Zolva::GameUtils
