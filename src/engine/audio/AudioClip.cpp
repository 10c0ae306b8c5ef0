#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/core/Log.h"

namespace engine {

float AudioClip::length() const {
    if (channels <= 0 || frequency <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(channels * frequency);
}

std::unique_ptr<Object> AudioClip::LoadFile(const std::filesystem::path& file, Log& log) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        log.Warning("AudioClip : cannot read " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    clip->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_short(sf, clip->samples.data(), info.frames);
    clip->samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    sf_close(sf);
    return clip;
}

}  // namespace engine
