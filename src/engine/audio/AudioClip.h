// A sound clip decoded into memory (16-bit samples, interleaved), loaded from .wav or .ogg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class Log;

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "audio clip";
    static constexpr const char* kTypeName = "AudioClip";

    int channels = 0;
    int frequency = 0;          // samples per second per channel
    std::vector<int16_t> samples;  // interleaved

    float length() const;  // seconds

    // nullptr (after logging why) when the file cannot be decoded.
    static std::unique_ptr<Object> LoadFile(const std::filesystem::path& file, Log& log);
};

}  // namespace engine
