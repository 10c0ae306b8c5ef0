/*
 * Provides the table of libsndfile functions, looked up at run time on the desktop and linked in
 * browser builds, and loads it once for the whole run.
 */
#include "engine/audio/SndFileLibrary.h"

#include "engine/core/LibrarySymbol.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__

const SndFileLibrary* LoadSndFile() {
    void* library = OpenLibrary("libsndfile.so.1", "SndFile : libsndfile", "no sound is decoded");
    if (!library) return nullptr;
    static SndFileLibrary s;
    const char* who = "SndFile : libsndfile";
    // One failed lookup makes the whole result null, so callers never get a partly filled table.
    bool found = FindSymbol(library, "sf_open", s.open, who) && FindSymbol(library, "sf_readf_short", s.readf_short, who) &&
                 FindSymbol(library, "sf_close", s.close, who) && FindSymbol(library, "sf_strerror", s.strerror, who);
    return found ? &s : nullptr;
}

#else

const SndFileLibrary* LoadSndFile() {
    // Listed in the struct's member order.
    static const SndFileLibrary s{&sf_open, &sf_readf_short, &sf_close, &sf_strerror};
    return &s;
}

#endif

}  // namespace

const SndFileLibrary* SndFile() {
    static const SndFileLibrary* library = LoadSndFile();  // once, whichever thread asks first
    return library;
}

}  // namespace engine
