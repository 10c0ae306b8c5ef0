#include "app/App.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks from 128 kB up are mapped on their own and go back to the system when freed. By
    // default glibc raises this threshold to the largest block freed so far (the loading's files,
    // decoded images and sounds), and later blocks of that size stay in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return app::Main(argc, argv);
}
