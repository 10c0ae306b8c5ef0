// The engine's sound output on OpenAL Soft: the device and context, a fixed pool of voices that
// audio sources play through, one buffer per clip, the listener, and the per-frame step that moves
// 3-D voices and the listener with their transforms. A device that cannot be opened is one
// warning, after which everything plays silently. OpenAL stays behind this header.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class ComponentRegistry;
struct AudioVoice;
class Log;
struct Time;

class AudioSystem {
public:
    // Voices mixed at once; one-shots beyond this take the oldest one-shot's voice.
    static constexpr int kVoiceCount = 32;

    AudioSystem(Log& log, const Time& time, bool headless);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static void RegisterTypes(ComponentRegistry& registry);

    // Opens the default device (done on the first play). Headless runs play on a silent device
    // that opens nothing of OpenAL (voices play and end in game time, nothing is mixed, the device
    // clock stays at 0) unless ALSOFT_DRIVERS or ALSOFT_CONF choose a backend. False when the
    // game runs without sound.
    bool Open();
    // A device whose output is rendered by hand with Render (tests): stereo float samples.
    bool OpenLoopback(int frequency);
    // The next `frames` frames of a loopback device, interleaved left/right, into `out`.
    void Render(std::vector<float>& out, int frames);
    void Close();

    bool isOpen() const;
    // The headless device that nothing renders: no clip is decoded for it.
    bool silent() const { return _silent; }
    // Opened, or tried to: no further attempt is made after a failure.
    bool triedOpen() const { return _triedOpen; }
    // Frame count when the device opened, and the wall clock then (recordings line up with it).
    long openedAtFrame() const { return _openedAtFrame; }
    std::chrono::steady_clock::time_point openedAt() const { return _openedAt; }
    // Seconds of output the device has mixed since it opened (its own sample clock where the
    // driver reports one, else the wall clock); a sound played now starts about there in a
    // recording. -1 while closed.
    double deviceSeconds() const;
    std::string deviceName() const;

    // Frame step: voices that ended go back to the pool, 3-D voices and the listener follow
    // their transforms, and changed volumes and pitches reach the device.
    void Update();

    // Voices now sounding or paused.
    int busyVoiceCount() const;

    // Called by the components.
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // The source's main clip, from the start; -1 when nothing could be played.
    int PlayMain(AudioSource& source, const AudioClip& clip);
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale);
    void Pause(int voice, bool paused);
    // Stops every voice of the source (its main clip and its one-shots).
    void StopAll(const AudioSource& source);
    void StopVoice(int voice);
    bool IsVoicePlaying(int voice) const;
    bool IsVoicePaused(int voice) const;
    int OneShotCount(const AudioSource& source) const;

    struct Impl;

private:
    bool _Prepare();
    int _TakeVoice(bool forOneShot);
    void _Start(int voice, AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
    void _ApplySource(int voice, bool force);
    void _ApplyListener();
    void _Release(int voice);
    bool _Ended(const AudioVoice& v) const;
    void _DropDeadBuffers();

    Log& _log;
    const Time& _time;
    bool _headless;
    bool _triedOpen = false;
    bool _silent = false;  // the headless device that nothing mixes
    long _openedAtFrame = -1;
    std::chrono::steady_clock::time_point _openedAt{};
    std::unique_ptr<Impl> _impl;
    std::vector<Ref<AudioListener>> _listeners;
};

}  // namespace engine
