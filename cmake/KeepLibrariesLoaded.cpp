// Sanitizer runs only, through LD_PRELOAD: keeps every shared library loaded until the process ends.
// The GL drivers keep memory in their own globals; once their code is unloaded at the window's
// close, the leak check at exit would report all of it as leaked.
extern "C" int dlclose(void*) {
    return 0;
}
