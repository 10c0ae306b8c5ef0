// The OpenAL functions the engine calls. On the desktop OpenAL Soft is opened with the first sound
// device instead of being linked: with the sound systems' libraries it loads (ALSA, sndio) it is
// about 1.4 ms of every process start, and a headless run opens no device. Browser builds link it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace engine {

struct OpenAlLibrary {
    decltype(&::alSourcei) alSourcei = nullptr;
    decltype(&::alSourcef) alSourcef = nullptr;
    decltype(&::alSource3f) alSource3f = nullptr;
    decltype(&::alSourcefv) alSourcefv = nullptr;
    decltype(&::alGetSourcei) alGetSourcei = nullptr;
    decltype(&::alSourcePlay) alSourcePlay = nullptr;
    decltype(&::alSourcePause) alSourcePause = nullptr;
    decltype(&::alSourceStop) alSourceStop = nullptr;
    decltype(&::alGenSources) alGenSources = nullptr;
    decltype(&::alDeleteSources) alDeleteSources = nullptr;
    decltype(&::alGenBuffers) alGenBuffers = nullptr;
    decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
    decltype(&::alBufferData) alBufferData = nullptr;
    decltype(&::alListenerfv) alListenerfv = nullptr;
    decltype(&::alGetError) alGetError = nullptr;
    decltype(&::alEnable) alEnable = nullptr;
    decltype(&::alIsExtensionPresent) alIsExtensionPresent = nullptr;
    decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
    decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
    decltype(&::alcCreateContext) alcCreateContext = nullptr;
    decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
    decltype(&::alcGetString) alcGetString = nullptr;
    decltype(&::alcIsExtensionPresent) alcIsExtensionPresent = nullptr;
    decltype(&::alcGetProcAddress) alcGetProcAddress = nullptr;
};

// OpenAL's functions, the library opened on the first call from any thread; nullptr when it
// cannot be opened (said once on stderr).
const OpenAlLibrary* OpenAl();

}  // namespace engine
