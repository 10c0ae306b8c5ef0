// Opening a library with dlopen at its first use and looking up its functions (libraries that
// many runs never need: libcurl, SDL, libsndfile and OpenAL on the desktop).
#pragma once

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <cstdio>

namespace engine {

// The library `soname`, opened for its first user; nullptr after saying on stderr, after `who`,
// what goes `without` it.
inline void* OpenLibrary(const char* soname, const char* who, const char* without) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) std::fprintf(stderr, "[error] %s cannot be loaded (%s); %s\n", who, dlerror(), without);
    return library;
}

// `name` from `library` into `out`; false when the library has no such function, said on stderr
// after `who` when one is given.
template <class F>
bool FindSymbol(void* library, const char* name, F& out, const char* who = nullptr) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && who) std::fprintf(stderr, "[error] %s has no %s\n", who, name);
    return out != nullptr;
}

}  // namespace engine

#endif
