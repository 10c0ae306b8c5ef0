// One libFuzzer program per target: SPINFORGE_FUZZ_TARGET names the function (set by CMake).
#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::SPINFORGE_FUZZ_TARGET(data, size);
}
