// What a sound clip's loading needs of an Ogg Vorbis file without setting up its decoder: the
// channel count and sample rate from the identification header on the first page, and the
// length in frames from the granule position of the page that ends the file. libvorbis builds
// its codebooks to open a file, which costs more than everything else a clip's loading does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

struct OggVorbisInfo {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
};

// Nothing when the file is not one plain Vorbis stream starting at sample 0 that these two pages
// describe (the caller then asks the decoder).
std::optional<OggVorbisInfo> ReadOggVorbisInfo(const std::filesystem::path& file);

}  // namespace engine
