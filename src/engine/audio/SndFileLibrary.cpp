#include "engine/audio/SndFileLibrary.h"

#include <cstdio>

#include "engine/core/LibrarySymbol.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__

const SndFileLibrary* Open() {
    void* library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "[error] SndFile : libsndfile cannot be loaded (%s); no sound is decoded\n", dlerror());
        return nullptr;
    }
    static SndFileLibrary s;
    const char* who = "SndFile : libsndfile";
    bool found = FindSymbol(library, "sf_open", s.open, who) && FindSymbol(library, "sf_readf_short", s.readf_short, who) &&
                 FindSymbol(library, "sf_close", s.close, who) && FindSymbol(library, "sf_strerror", s.strerror, who);
    return found ? &s : nullptr;
}

#else

const SndFileLibrary* Open() {
    static const SndFileLibrary s{&sf_open, &sf_readf_short, &sf_close, &sf_strerror};
    return &s;
}

#endif

}  // namespace

const SndFileLibrary* SndFile() {
    static const SndFileLibrary* library = Open();  // once, whichever thread asks first
    return library;
}

}  // namespace engine
