/*
 * Loads a clip in two steps: LoadFile reads just the channel count, rate and length, and samples()
 * decodes the file through libsndfile when first asked. ReleaseSamples puts a file-backed clip
 * back in the undecoded state, so a later samples() call reads the file again. The _decoded flag
 * also tells length() whether to count the held samples or use _frames.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggVorbisInfo.h"
#include "engine/audio/SndFileLibrary.h"
#include "engine/core/Log.h"

namespace engine {

const std::vector<int16_t>& AudioClip::samples() const {
    if (_decoded) return _samples;
    // Set before the attempt, so a file that fails to open is not tried again on each call.
    _decoded = true;
    const SndFileLibrary* sndfile = _file.empty() ? nullptr : SndFile();
    SF_INFO info{};
    SNDFILE* sf = sndfile ? sndfile->open(_file.string().c_str(), SFM_READ, &info) : nullptr;
    if (!sf) return _samples;
    if (info.channels == channels) {
        _samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        sf_count_t read = sndfile->readf_short(sf, _samples.data(), info.frames);
        // Decoding may stop short of the header's count: 900 of 1000 stereo frames leave 1800
        // values.
        _samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    }
    sndfile->close(sf);
    return _samples;
}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
    _samples = std::move(samples);
    _decoded = true;
    _file.clear();
}

void AudioClip::ReleaseSamples() const {
    if (_file.empty() || !_decoded) return;
    _frames = channels > 0 ? static_cast<long long>(_samples.size()) / channels : 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<int16_t>().swap(_samples);
    _decoded = false;
}

float AudioClip::length() const {
    if (channels <= 0 || frequency <= 0) return 0.0f;
    double frames = _decoded ? static_cast<double>(_samples.size()) / channels : static_cast<double>(_frames);
    return static_cast<float>(frames / frequency);
}

std::unique_ptr<Object> AudioClip::LoadFile(const std::filesystem::path& file, Log& log) {
    auto clip = std::make_unique<AudioClip>();
    clip->_file = file;
    // An Ogg Vorbis header read here needs no libsndfile until the samples are decoded.
    if (std::optional<OggVorbisInfo> ogg = ReadOggVorbisInfo(file)) {
        clip->channels = ogg->channels;
        clip->frequency = ogg->frequency;
        clip->_frames = ogg->frames;
        return clip;
    }
    const SndFileLibrary* sndfile = SndFile();
    if (!sndfile) {
        log.Warning("AudioClip : cannot read " + file.string() + ": libsndfile cannot be loaded");
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* sf = sndfile->open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        log.Warning("AudioClip : cannot read " + file.string() + ": " + sndfile->strerror(nullptr));
        return nullptr;
    }
    sndfile->close(sf);
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    clip->_frames = info.frames;
    return clip;
}

}  // namespace engine
