// Looking up a function in a library opened with dlopen at its first use (libraries that most
// runs never need: libcurl, SDL on the desktop).
#pragma once

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <cstdio>

namespace engine {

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
