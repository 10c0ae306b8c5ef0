/*
 * Passes playback requests to the engine's audio system and keeps only mainVoice, the index of the
 * main clip's voice. Play stores that index, pausing and the state queries pass it back, and Stop
 * resets it to -1.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/Engine.h"

namespace engine {

const EnumInfo* EnumNames<AudioRolloffMode>::Get() {
    static const EnumInfo info{"AudioRolloffMode", {{"Logarithmic", 0}, {"Linear", 1}, {"Custom", 2}}};
    return &info;
}

void AudioSource::Reflect(Reflector& r) {
    r("clip", clip);
    r("volume", volume);
    r("pitch", pitch);
    r("loop", loop);
    r("spatialBlend", spatialBlend);
    r("minDistance", minDistance);
    r("maxDistance", maxDistance);
    r("rolloffMode", rolloffMode);
}

void AudioSource::Play() {
    // Without a clip nothing is started and mainVoice keeps its earlier value.
    if (AudioClip* c = clip.Get()) mainVoice = GetEngine().audio.PlayMain(*this, *c);
}

void AudioSource::Pause() {
    if (mainVoice >= 0) GetEngine().audio.Pause(mainVoice, true);
}

void AudioSource::UnPause() {
    if (mainVoice >= 0) GetEngine().audio.Pause(mainVoice, false);
}

void AudioSource::Stop() {
    // Runs even when mainVoice is -1, since one-shots leave no index here and may still be
    // sounding.
    GetEngine().audio.StopAll(*this);
    mainVoice = -1;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    GetEngine().audio.PlayOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    return mainVoice >= 0 && GetEngine().audio.IsVoicePlaying(mainVoice);
}

bool AudioSource::isPaused() const {
    return mainVoice >= 0 && GetEngine().audio.IsVoicePaused(mainVoice);
}

int AudioSource::oneShotCount() const { return GetEngine().audio.OneShotCount(*this); }

}  // namespace engine
