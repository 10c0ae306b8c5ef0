// The libsndfile functions the engine calls. On the desktop libsndfile is opened at its first use
// instead of being linked: with its codecs it is seven libraries loaded at every start, while
// clips are only decoded to be played, and a headless run plays none (an Ogg Vorbis clip's length
// comes from its own pages, OggVorbisInfo). Browser builds link it.
#pragma once

#include <sndfile.h>

namespace engine {

struct SndFileLibrary {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_readf_short) readf_short = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) strerror = nullptr;
};

// libsndfile's functions, the library opened on the first call from any thread; nullptr when it
// cannot be opened (said once on stderr).
const SndFileLibrary* SndFile();

}  // namespace engine
