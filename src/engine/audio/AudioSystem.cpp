/*
 * Plays clips through a fixed array of voices, each backed by an OpenAL source or, on the silent
 * device, by a state kept in the voice itself. The first play opens the device; a play then picks
 * a voice, uploads the clip to a buffer if it has none yet, and starts it. Update releases ended
 * voices, sends changed settings for the others, moves the listener and drops buffers whose clip
 * is gone. Sources know their main voice by its index in the array, so _Release clears that index
 * before the slot is used again.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Called only once a device is open, which needs the library.
const OpenAlLibrary& Al() { return *OpenAl(); }

// World axes are left-handed (z forward); OpenAL's are right-handed with -z ahead.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
    // A point three units ahead, (1, 2, 3), becomes (1, 2, -3), which OpenAL also hears as ahead.
    // Positions and directions must both pass through here, or sounds would swap front and back.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// No voice sends to effects, which the game does not use: OpenAL Soft then keeps each of its
// 256 voices smaller (0.7 MB in all). The browser's OpenAL takes no such attribute.
#ifdef __EMSCRIPTEN__
constexpr ALCint kNoSends = 0;
#else
constexpr ALCint kNoSends = ALC_MAX_AUXILIARY_SENDS;
#endif
// The list is key and value pairs ended by a zero key. On the desktop it asks for zero sends; in
// the browser the first key is already 0, so the list is empty.
constexpr ALCint kContextAttributes[] = {kNoSends, 0, 0};

// The lower bound keeps the pitch above zero, which OpenAL requires and _Start needs when it
// divides a clip's length by it.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

}  // namespace

// One slot of the pool. The OpenAL source in id outlives the sounds played on it: _Release resets
// the other fields and keeps id until Close deletes it.
struct AudioVoice {
    ALuint id = 0;
    Ref<AudioSource> owner;
    Ref<AudioClip> clip;
    bool busy = false;
    bool oneShot = false;
    uint64_t serial = 0;  // order of starting, for stealing the oldest one-shot
    float volumeScale = 1.0f;
    // What the device was last told, so unchanged values are not sent again.
    float gain = -1.0f, pitch = -1.0f;
    // These hold 0 or 1 once set, so -1 differs from both and marks a voice that has been told
    // nothing yet.
    int looping = -1, spatial = -1;
    // The silent device: when an unlooped clip ends, in unscaled game time, and the state the
    // voice would have in OpenAL (which is not opened for it).
    double endsAt = 0.0;
    ALint silentState = AL_STOPPED;
};

namespace {

// A voice's play, pause, stop and state: OpenAL's source, or the voice's own for the silent device.
void VoicePlay(AudioVoice& v, bool silent) {
    if (silent)
        v.silentState = AL_PLAYING;
    else
        Al().alSourcePlay(v.id);
}

// A stopped silent voice must not turn into a paused one; OpenAL likewise ignores a pause on a
// source that is not playing.
void VoicePause(AudioVoice& v, bool silent) {
    if (!silent)
        Al().alSourcePause(v.id);
    else if (v.silentState == AL_PLAYING)
        v.silentState = AL_PAUSED;
}

void VoiceStop(AudioVoice& v, bool silent) {
    if (silent)
        v.silentState = AL_STOPPED;
    else
        Al().alSourceStop(v.id);
}

ALint VoiceState(const AudioVoice& v, bool silent) {
    if (silent) return v.silentState;
    // Stays AL_STOPPED if the query fails and writes nothing, so the voice counts as ended.
    ALint state = AL_STOPPED;
    Al().alGetSourcei(v.id, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

struct AudioBuffer {
    Ref<AudioClip> clip;
    ALuint id = 0;
};

// Keeps the OpenAL types out of the header. The silent device uses only voices and serial; its
// device and context stay null and its buffer map stays empty.
struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback devices only
    LPALCGETINTEGER64VSOFT clock = nullptr;   // devices with their own sample clock
    AudioVoice voices[kVoiceCount];
    // Keyed by address, which a new clip may reuse after an old one is destroyed, so each entry
    // also holds a reference that tells the two apart.
    std::unordered_map<const AudioClip*, AudioBuffer> buffers;
    uint64_t serial = 0;

    // Whether the silent device can play `clip`: no clip is decoded for it, only checked.
    static bool SilentlyPlayable(const AudioClip& clip, Log& log) {
        if ((clip.channels != 1 && clip.channels != 2) || clip.frequency <= 0 || clip.length() <= 0.0f) {
            log.Warning("AudioSystem : clip " + clip.path() + " has no playable samples");
            return false;
        }
        return true;
    }

    ALuint BufferOf(const AudioClip& clip, Log& log) {
        auto it = buffers.find(&clip);
        // A matching address is not enough: the stored reference must still lead to this very
        // clip. Otherwise the entry belonged to a destroyed clip, and it is deleted before the new
        // samples are uploaded.
        if (it != buffers.end() && it->second.clip.Get() == &clip) return it->second.id;
        if (it != buffers.end()) {
            Al().alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        const std::vector<int16_t>& samples = clip.samples();
        if (samples.empty() || (clip.channels != 1 && clip.channels != 2) || clip.frequency <= 0) {
            log.Warning("AudioSystem : clip " + clip.path() + " has no playable samples");
            return 0;
        }
        ALuint id = 0;
        // Clears an error left by some earlier call, which the check below would otherwise blame
        // on this clip.
        Al().alGetError();
        Al().alGenBuffers(1, &id);
        // The size is in bytes over all channels: one second of stereo at 44100 Hz is 88200
        // samples, passed as 176400.
        Al().alBufferData(id, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.frequency);
        // One check covers both the generation and the upload. 0 can stand for failure because
        // OpenAL never gives it to a real buffer.
        if (Al().alGetError() != AL_NO_ERROR) {
            log.Warning("AudioSystem : the device refused the samples of clip " + clip.path());
            Al().alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[&clip] = AudioBuffer{Ref<AudioClip>(const_cast<AudioClip*>(&clip)), id};
        // The device keeps its own copy; the file can give the samples again if they are asked for.
        clip.ReleaseSamples();
        return id;
    }
};

AudioSystem::AudioSystem(Log& log, const Time& time, bool headless)
    : _log(log), _time(time), _headless(headless), _impl(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() { Close(); }

void AudioSystem::RegisterTypes(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

bool AudioSystem::isOpen() const { return _silent || _impl->context != nullptr; }

std::string AudioSystem::deviceName() const {
    if (_silent) return "silent";
    if (!_impl->device) return "";
    const ALCchar* name = Al().alcGetString(_impl->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

// The flag is set before anything can fail, so later calls only report the outcome, and a game
// without sound does not retry and warn at every play. Close leaves the flag set.
bool AudioSystem::Open() {
    if (_triedOpen) return isOpen();
    _triedOpen = true;
    // Headless runs stay silent and cheap unless the environment asks for a backend: voices play
    // and end in game time, and nothing is mixed or even opened (OpenAL Soft's context alone
    // would hold 256 voices, 7.6 MB; its null backend mixes in real time beside the game).
    if (_headless && !std::getenv("ALSOFT_DRIVERS") && !std::getenv("ALSOFT_CONF")) {
        _silent = true;
        _openedAtFrame = _time.frameCount;
        _openedAt = std::chrono::steady_clock::now();
        return true;
    }
    if (!OpenAl()) {
        _log.Warning("AudioSystem : no OpenAL here; the game runs without sound");
        return false;
    }
    _impl->device = Al().alcOpenDevice(nullptr);
    if (!_impl->device) {
        _log.Warning("AudioSystem : no audio device could be opened; the game runs without sound");
        return false;
    }
    return _Prepare();
}

// Shares the flag with Open, so it has to come before the first play; after that it only tells
// whether a device is open.
bool AudioSystem::OpenLoopback(int frequency) {
    if (_triedOpen) return isOpen();
    _triedOpen = true;
    if (!OpenAl()) {
        _log.Warning("AudioSystem : no OpenAL here; the game runs without sound");
        return false;
    }
    // Loopback is an extension, so its functions are looked up at run time. If either one is
    // missing the device stays null and opening fails.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(Al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    _impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(Al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    _impl->device = open && _impl->render ? open(nullptr) : nullptr;
    if (!_impl->device) {
        _log.Warning("AudioSystem : OpenAL has no loopback device here");
        return false;
    }
    // A loopback context needs its output format stated at creation. Stereo float must agree with
    // Render, which sizes its buffer as two floats a frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, kNoSends, 0, 0};
    _impl->context = Al().alcCreateContext(_impl->device, attributes);
    if (!_impl->context) {
        Al().alcCloseDevice(_impl->device);
        _impl->device = nullptr;
        _log.Warning("AudioSystem : the loopback device refused stereo float output");
        return false;
    }
    return _Prepare();
}

// The last step of both ways to open: needs a device, and makes a context unless OpenLoopback
// already made one with its own format. On failure Close undoes whatever exists, so isOpen is
// false afterwards.
bool AudioSystem::_Prepare() {
    if (!_impl->context) _impl->context = Al().alcCreateContext(_impl->device, kContextAttributes);
    if (!_impl->context || !Al().alcMakeContextCurrent(_impl->context)) {
        _log.Warning("AudioSystem : the audio device gave no context; the game runs without sound");
        Close();
        return false;
    }
    // Each source chooses its own fall-off with distance.
    if (Al().alIsExtensionPresent("AL_EXT_source_distance_model")) Al().alEnable(AL_SOURCE_DISTANCE_MODEL);
    // Sources are created in the current context, so this has to follow alcMakeContextCurrent.
    for (AudioVoice& v : _impl->voices) Al().alGenSources(1, &v.id);
    if (Al().alcIsExtensionPresent(_impl->device, "ALC_SOFT_device_clock"))
        _impl->clock = reinterpret_cast<LPALCGETINTEGER64VSOFT>(Al().alcGetProcAddress(_impl->device, "alcGetInteger64vSOFT"));
    _openedAtFrame = _time.frameCount;
    _openedAt = std::chrono::steady_clock::now();
    return true;
}

double AudioSystem::deviceSeconds() const {
    if (!isOpen()) return -1.0;
    if (_silent) return 0.0;  // nothing is mixed
    if (_impl->clock) {
        ALCint64SOFT nanoseconds = 0;
        _impl->clock(_impl->device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        // Counts from the device's first mixed sample, the first sample of a recording.
        return double(nanoseconds) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _openedAt).count();
}

void AudioSystem::Render(std::vector<float>& out, int frames) {
    // The buffer is silence until a loopback device writes over it, so without one 512 frames
    // still give 1024 zeros.
    out.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (_impl->render && _impl->device) _impl->render(_impl->device, out.data(), frames);
}

// The order matters: sources go first because a buffer attached to one cannot be deleted, then
// buffers, then the context, which must not be current when destroyed, and the device last. A
// second call finds no device and does nothing.
void AudioSystem::Close() {
    if (_silent) {
        for (AudioVoice& v : _impl->voices) v = AudioVoice{};
        _silent = false;
        return;
    }
    if (!_impl->device) return;
    for (AudioVoice& v : _impl->voices) {
        // id is still 0 when _Prepare failed before it made the sources.
        if (v.id) Al().alSourceStop(v.id);
        if (v.id) Al().alDeleteSources(1, &v.id);
        v = AudioVoice{};
    }
    for (auto& [clip, buffer] : _impl->buffers) Al().alDeleteBuffers(1, &buffer.id);
    _impl->buffers.clear();
    Al().alcMakeContextCurrent(nullptr);
    if (_impl->context) Al().alcDestroyContext(_impl->context);
    Al().alcCloseDevice(_impl->device);
    _impl->context = nullptr;
    _impl->device = nullptr;
    _impl->clock = nullptr;
}

// ---- voices --------------------------------------------------------------------------------

int AudioSystem::_TakeVoice(bool forOneShot) {
    // The first free slot wins. With none free, the one-shot with the lowest serial is released
    // and its slot given out: of serials 7, 4 and 9 that is 4. Main clips are not taken, so a pool
    // full of them gives -1.
    int oldest = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
        const AudioVoice& v = _impl->voices[i];
        if (!v.busy) return i;
        if (v.oneShot && (oldest < 0 || v.serial < _impl->voices[oldest].serial)) oldest = i;
    }
    // A main clip may take a one-shot's voice too: the one-shot has less to lose.
    (void)forOneShot;
    if (oldest >= 0) _Release(oldest);
    return oldest;
}

void AudioSystem::_Start(int voice, AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
    AudioVoice& v = _impl->voices[voice];
    ALuint buffer = 0;
    // A refused clip returns before the voice is touched, so a free voice stays free.
    if (_silent ? !Impl::SilentlyPlayable(clip, _log) : (buffer = _impl->BufferOf(clip, _log)) == 0) return;
    // OpenAL does not let the buffer of a playing or paused source be replaced, and PlayMain may
    // pass a voice that is still sounding.
    VoiceStop(v, _silent);
    if (!_silent) Al().alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    v.owner = Ref<AudioSource>(&source);
    v.clip = Ref<AudioClip>(const_cast<AudioClip*>(&clip));
    v.busy = true;
    v.oneShot = oneShot;
    v.serial = ++_impl->serial;
    v.volumeScale = volumeScale;
    // Forced, since the OpenAL source may still carry the settings of its previous sound. It also
    // sets v.pitch, so it must run before the division below.
    _ApplySource(voice, true);
    // A 3-second clip at pitch 2, started at time 10, ends at 11.5.
    v.endsAt = _time.unscaledTime + clip.length() / v.pitch;
    VoicePlay(v, _silent);
}

int AudioSystem::PlayMain(AudioSource& source, const AudioClip& clip) {
    if (!Open()) return -1;
    int voice = source.mainVoice;
    // Reusing the source's own voice restarts its clip instead of layering a second one. The index
    // may be out of date, so the slot must still belong to this source and not hold a one-shot.
    if (voice < 0 || _impl->voices[voice].owner.Get() != &source || _impl->voices[voice].oneShot) voice = _TakeVoice(false);
    if (voice < 0) return -1;
    _Start(voice, source, clip, false, 1.0f);
    return _impl->voices[voice].busy ? voice : -1;
}

// The caller gets no index back; StopAll finds one-shots through their owner.
void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    if (!Open()) return;
    int voice = _TakeVoice(true);
    if (voice >= 0) _Start(voice, source, clip, true, volumeScale);
}

void AudioSystem::Pause(int voice, bool paused) {
    if (voice < 0 || voice >= kVoiceCount || !_impl->voices[voice].busy) return;
    if (paused && IsVoicePlaying(voice)) VoicePause(_impl->voices[voice], _silent);
    // Only a paused voice is resumed, because alSourcePlay on a playing source would start it
    // again from the beginning.
    if (!paused && IsVoicePaused(voice)) VoicePlay(_impl->voices[voice], _silent);
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (int i = 0; i < kVoiceCount; ++i)
        if (_impl->voices[i].busy && _impl->voices[i].owner.Raw() == &source) _Release(i);
}

void AudioSystem::StopVoice(int voice) {
    if (voice >= 0 && voice < kVoiceCount && _impl->voices[voice].busy) _Release(voice);
}

void AudioSystem::_Release(int voice) {
    AudioVoice& v = _impl->voices[voice];
    // A one-shot shares its owner with the main clip, so mainVoice is cleared only when it names
    // this very slot.
    if (AudioSource* owner = v.owner.Get(); owner && owner->mainVoice == voice) owner->mainVoice = -1;
    VoiceStop(v, _silent);
    // Detaching the buffer lets it be deleted later; OpenAL refuses while a source still uses it.
    if (!_silent) Al().alSourcei(v.id, AL_BUFFER, 0);
    ALuint id = v.id;
    v = AudioVoice{};
    v.id = id;
}

bool AudioSystem::_Ended(const AudioVoice& v) const {
    // OpenAL stops an unlooped source by itself when its buffer runs out. A paused one reports
    // AL_PAUSED and so keeps its voice.
    if (!_silent) return VoiceState(v, false) == AL_STOPPED;
    // Nothing is mixed for the silent device: a clip ends once its length has passed in game time.
    return v.looping == 0 && _time.unscaledTime >= v.endsAt && v.silentState != AL_PAUSED;
}

bool AudioSystem::IsVoicePlaying(int voice) const {
    // An index of -1 simply answers false, so a source without a voice needs no check of its own.
    if (voice < 0 || voice >= kVoiceCount || !_impl->voices[voice].busy) return false;
    return VoiceState(_impl->voices[voice], _silent) == AL_PLAYING;
}

bool AudioSystem::IsVoicePaused(int voice) const {
    if (voice < 0 || voice >= kVoiceCount || !_impl->voices[voice].busy) return false;
    return VoiceState(_impl->voices[voice], _silent) == AL_PAUSED;
}

int AudioSystem::OneShotCount(const AudioSource& source) const {
    int n = 0;
    // Paused one-shots are left out, though they keep their voices. On the silent device a clip
    // whose time has passed still counts until Update releases it.
    for (const AudioVoice& v : _impl->voices)
        if (v.busy && v.oneShot && v.owner.Raw() == &source && VoiceState(v, _silent) == AL_PLAYING) ++n;
    return n;
}

int AudioSystem::busyVoiceCount() const {
    int n = 0;
    for (const AudioVoice& v : _impl->voices) n += v.busy ? 1 : 0;
    return n;
}

// ---- the frame step ------------------------------------------------------------------------

void AudioSystem::_ApplySource(int voice, bool force) {
    AudioVoice& v = _impl->voices[voice];
    // The owner is not checked here: _Start has just set it, and Update tests it first.
    const AudioSource& s = *v.owner.Get();
    float gain = std::max(0.0f, s.volume * v.volumeScale);
    float pitch = std::clamp(s.pitch, kMinPitch, kMaxPitch);
    // A one-shot does not loop even if its source does, or it would hold its voice until stopped
    // or stolen.
    int looping = !v.oneShot && s.loop ? 1 : 0;
    int spatial = s.isSpatial() ? 1 : 0;
    if (_silent) {
        // Kept even though nothing is sent: _Start divides by the pitch and _Ended reads looping.
        v.gain = gain, v.pitch = pitch, v.looping = looping, v.spatial = spatial;
        return;
    }
    if (force || gain != v.gain) Al().alSourcef(v.id, AL_GAIN, v.gain = gain);
    if (force || pitch != v.pitch) Al().alSourcef(v.id, AL_PITCH, v.pitch = pitch);
    if (force || looping != v.looping) Al().alSourcei(v.id, AL_LOOPING, v.looping = looping);
    if (force || spatial != v.spatial) {
        v.spatial = spatial;
        // A plain sound sits on the listener; a 3-D one is placed in the world and fades.
        Al().alSourcei(v.id, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        Al().alSourcef(v.id, AL_ROLLOFF_FACTOR, spatial ? 1.0f : 0.0f);
        if (!spatial) Al().alSource3f(v.id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        bool linear = s.rolloffMode != AudioRolloffMode::Logarithmic;
        Al().alSourcei(v.id, AL_DISTANCE_MODEL, linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
        Al().alSourcef(v.id, AL_REFERENCE_DISTANCE, std::max(0.01f, s.minDistance));
        // The linear model divides by the gap between the two distances, so the maximum is pushed
        // past the minimum: 5 and 3 are sent as 5 and 5.01.
        Al().alSourcef(v.id, AL_MAX_DISTANCE, std::max(s.minDistance + 0.01f, s.maxDistance));
    }
    // Plain voices keep the zero position set above; 3-D ones send theirs at every call, changed
    // or not.
    if (!spatial) return;
    ALfloat p[3];
    ToAl(s.transform().position(), p);
    Al().alSourcefv(v.id, AL_POSITION, p);
}

void AudioSystem::_ApplyListener() {
    if (_silent) return;
    AudioListener* listener = nullptr;
    // Searches from the newest back, so the listener added last is heard through, and an earlier
    // one takes over when it goes.
    for (auto it = _listeners.rbegin(); it != _listeners.rend() && !listener; ++it) listener = it->Get();
    if (!listener) return;
    const Transform& t = listener->transform();
    ALfloat position[3], orientation[6];
    ToAl(t.position(), position);
    // AL_ORIENTATION takes six floats, the forward vector and then the up vector.
    ToAl(t.forward(), orientation);
    ToAl(t.up(), orientation + 3);
    Al().alListenerfv(AL_POSITION, position);
    Al().alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::Update() {
    if (!isOpen()) return;
    for (int i = 0; i < kVoiceCount; ++i) {
        AudioVoice& v = _impl->voices[i];
        if (!v.busy) continue;
        // A voice ends with its clip, its source, or when it stopped by itself.
        if (!v.owner || !v.clip || _Ended(v)) {
            // Must come before _ApplySource, which would dereference a missing owner.
            _Release(i);
            continue;
        }
        _ApplySource(i, false);
    }
    _ApplyListener();
    // Runs after the loop, when voices of vanished clips have already let go of their buffers.
    _DropDeadBuffers();
}

void AudioSystem::_DropDeadBuffers() {
    for (auto it = _impl->buffers.begin(); it != _impl->buffers.end();) {
        if (it->second.clip) {
            ++it;
            continue;
        }
        Al().alDeleteBuffers(1, &it->second.id);
        it = _impl->buffers.erase(it);
    }
}

// ---- listeners -----------------------------------------------------------------------------

void AudioSystem::Add(AudioListener& listener) {
    // Adding a listener again moves it to the end, where it takes precedence, instead of listing
    // it twice.
    Remove(listener);
    _listeners.emplace_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) {
    // References whose listener is gone are swept out along the way.
    std::erase_if(_listeners, [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

}  // namespace engine
