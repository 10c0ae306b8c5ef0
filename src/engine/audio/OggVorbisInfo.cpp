#include "engine/audio/OggVorbisInfo.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// A page holds at most 255 segments of 255 bytes after its 27-byte header and segment table.
constexpr long kMaxPage = 27 + 255 + 255 * 255;
// The identification packet: "\x01vorbis", the version (0), the channel count (1 byte), the sample
// rate (4 bytes), then bitrates, block sizes and the framing bit.
constexpr long kIdPacket = 30;

uint32_t ReadLittle32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// Pages found in a stretch of the file, checked (capture pattern and checksum) by libogg.
class PageReader {
public:
    PageReader(std::ifstream& in, std::streamoff from, long count) {
        ogg_sync_init(&_sync);
        char* buffer = ogg_sync_buffer(&_sync, count);
        in.seekg(from);
        in.read(buffer, count);
        _size = in ? count : 0;
        ogg_sync_wrote(&_sync, _size);
    }
    ~PageReader() { ogg_sync_clear(&_sync); }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // The next whole page; false when none is left. Bytes that are no page are passed over.
    bool Next(ogg_page& page) {
        for (;;) {
            long step = ogg_sync_pageseek(&_sync, &page);
            if (step == 0) return false;
            _consumed += std::abs(step);
            if (step > 0) return true;
        }
    }
    bool AllConsumed() const { return _size > 0 && _consumed == _size; }

private:
    ogg_sync_state _sync{};
    long _size = 0;
    long _consumed = 0;
};

}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff fileSize = in.tellg();
    if (fileSize <= 0) return std::nullopt;

    // The first page begins the stream and holds only the identification packet.
    OggVorbisInfo info;
    int serial = 0;
    {
        PageReader head(in, 0, static_cast<long>(std::min<std::streamoff>(fileSize, kMaxPage)));
        ogg_page page;
        if (!head.Next(page) || !ogg_page_bos(&page) || ogg_page_pageno(&page) != 0) return std::nullopt;
        if (page.header_len != 28 || page.header[26] != 1 || page.body_len != kIdPacket) return std::nullopt;
        const unsigned char* id = page.body;
        if (std::memcmp(id, "\x01vorbis", 7) != 0 || ReadLittle32(id + 7) != 0) return std::nullopt;
        info.channels = id[11];
        info.frequency = static_cast<int>(ReadLittle32(id + 12));
        serial = ogg_page_serialno(&page);
    }

    // The last page ends the file exactly and closes the same stream; its granule position is the
    // number of frames the stream decodes to.
    long tailSize = static_cast<long>(std::min<std::streamoff>(fileSize, kMaxPage));
    PageReader tail(in, fileSize - tailSize, tailSize);
    ogg_page page;
    bool found = false, last = false;
    int64_t granule = -1;
    int lastSerial = 0;
    while (tail.Next(page)) {
        found = true;
        last = ogg_page_eos(&page) != 0;
        granule = ogg_page_granulepos(&page);
        lastSerial = ogg_page_serialno(&page);
    }
    if (!found || !tail.AllConsumed() || !last || lastSerial != serial) return std::nullopt;
    if (granule < 0 || info.channels <= 0 || info.frequency <= 0) return std::nullopt;
    info.frames = granule;
    return info;
}

}  // namespace engine
