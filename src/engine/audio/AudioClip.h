// A sound clip of 16-bit samples (interleaved), loaded from .wav or .ogg. Loading reads only the
// file's header (of an Ogg Vorbis file, its first and last pages); the samples are decoded on first use, so clips that never play cost neither the
// decoding at start-up nor the memory.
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
    int frequency = 0;  // samples per second per channel

    // Interleaved; decoded from the clip's file on first use (empty if the file no longer decodes).
    const std::vector<int16_t>& samples() const;
    // Samples made in code: the clip has no file to decode from.
    void SetSamples(std::vector<int16_t> samples);
    // Frees samples that can be decoded again from the clip's file (once the sound device holds
    // its own copy); samples made in code stay.
    void ReleaseSamples() const;

    float length() const;  // seconds

    // nullptr (after logging why) when the file cannot be read as sound.
    static std::unique_ptr<Object> LoadFile(const std::filesystem::path& file, Log& log);

private:
    std::filesystem::path _file;    // empty for samples made in code
    mutable long long _frames = 0;  // as the file's header gives them, until decoded
    mutable std::vector<int16_t> _samples;
    mutable bool _decoded = false;
};

}  // namespace engine
