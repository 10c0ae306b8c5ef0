/*
 * Fills one table of OpenAL function pointers and hands it out. Desktop builds look the functions
 * up by name at run time, while browser builds store the addresses of linked ones. OpenAl() runs
 * whichever loader was compiled and keeps its result.
 */
#include "engine/audio/OpenAlLibrary.h"

#include "engine/core/LibrarySymbol.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__

// The OpenAL function `name`, looked up in `library` into the member of the same name.
#define FIND_AL(name) FindSymbol(library, #name, s.name, "OpenAl : libopenal")

// The chain stops at the first lookup that fails. A member added to the table needs a lookup here
// too, or its pointer stays null.
bool FindAllAl(void* library, OpenAlLibrary& s) {
    return FIND_AL(alSourcei) && FIND_AL(alSourcef) && FIND_AL(alSource3f) && FIND_AL(alSourcefv) &&
           FIND_AL(alGetSourcei) && FIND_AL(alSourcePlay) && FIND_AL(alSourcePause) && FIND_AL(alSourceStop) &&
           FIND_AL(alGenSources) && FIND_AL(alDeleteSources) && FIND_AL(alGenBuffers) && FIND_AL(alDeleteBuffers) &&
           FIND_AL(alBufferData) && FIND_AL(alListenerfv) && FIND_AL(alGetError) && FIND_AL(alEnable) &&
           FIND_AL(alIsExtensionPresent) && FIND_AL(alcOpenDevice) && FIND_AL(alcCloseDevice) && FIND_AL(alcCreateContext) &&
           FIND_AL(alcDestroyContext) && FIND_AL(alcMakeContextCurrent) && FIND_AL(alcGetString) && FIND_AL(alcIsExtensionPresent) &&
           FIND_AL(alcGetProcAddress);
}

#undef FIND_AL

const OpenAlLibrary* LoadOpenAl() {
    void* library = OpenLibrary("libopenal.so.1", "OpenAl : libopenal", "no sound");
    if (!library) return nullptr;
    // Static because the returned pointer outlives this call; an incomplete table is not handed
    // out.
    static OpenAlLibrary s;
    return FindAllAl(library, s) ? &s : nullptr;
}

#else

const OpenAlLibrary* LoadOpenAl() {
    // The order must match the struct's members: alSourcePlay and alSourcePause share a type, so
    // swapping them would still compile.
    static const OpenAlLibrary s{
        &::alSourcei, &::alSourcef, &::alSource3f, &::alSourcefv,
        &::alGetSourcei, &::alSourcePlay, &::alSourcePause, &::alSourceStop,
        &::alGenSources, &::alDeleteSources, &::alGenBuffers, &::alDeleteBuffers,
        &::alBufferData, &::alListenerfv, &::alGetError, &::alEnable,
        &::alIsExtensionPresent, &::alcOpenDevice, &::alcCloseDevice, &::alcCreateContext,
        &::alcDestroyContext, &::alcMakeContextCurrent, &::alcGetString, &::alcIsExtensionPresent,
        &::alcGetProcAddress,
    };
    return &s;
}

#endif

}  // namespace

const OpenAlLibrary* OpenAl() {
    // A null result is kept as well, so a failed load is not repeated.
    static const OpenAlLibrary* library = LoadOpenAl();  // once, whichever thread asks first
    return library;
}

}  // namespace engine
