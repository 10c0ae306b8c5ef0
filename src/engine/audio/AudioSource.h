// A sound emitter on a game object: one main clip (play, pause, resume, stop, loop) and any
// number of overlapping one-shots, with volume, pitch and 3-D placement. Changes of volume and
// pitch apply at once to what is playing; a 3-D source follows its object every frame.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

// How a 3-D sound fades with distance: Logarithmic (inverse distance from minDistance), Linear
// and Custom (both: full at minDistance, falling in a straight line to silence at maxDistance).
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

template <>
struct EnumNames<AudioRolloffMode> {
    static const EnumInfo* Get();
};

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    using RolloffMode = AudioRolloffMode;

    AssetRef<AudioClip> clip;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback speed factor, > 0
    bool loop = false;          // the main clip starts again at its end
    float spatialBlend = 0.0f;  // 0: plain stereo; 1 (any value from 0.5): placed in 3-D
    float minDistance = 1.0f;   // metres of full volume
    float maxDistance = 500.0f; // metres: beyond it the sound fades no further (silent for Linear/Custom)
    RolloffMode rolloffMode = RolloffMode::Logarithmic;

    void Reflect(Reflector& r) override;

    void Play();
    void Pause();
    void UnPause();
    // Stops the main clip and the one-shots.
    void Stop();
    // Plays `clip` once over whatever this source plays; one-shots may overlap.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    // The main clip is playing (one-shots do not count).
    bool isPlaying() const;
    bool isPaused() const;
    // One-shots of this source still sounding.
    int oneShotCount() const;
    bool isSpatial() const { return spatialBlend >= 0.5f; }

    // For the audio system: the pool voice of the main clip, -1 when none.
    int mainVoice = -1;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
};

}  // namespace engine
