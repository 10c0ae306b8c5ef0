#include "engine/audio/OggVorbisInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// An Ogg page header: "OggS", version, flags, granule position (8 bytes), serial number, page
// number, checksum, segment count, then the segment table (little-endian throughout).
constexpr size_t kPageHeader = 27;
constexpr unsigned char kFirstPage = 0x02;
constexpr unsigned char kLastPage = 0x04;
// A page holds at most 255 segments of 255 bytes.
constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;

uint64_t ReadLittle(const unsigned char* at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

bool IsPageAt(const std::vector<unsigned char>& bytes, size_t at) {
    return at + kPageHeader <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0 && bytes[at + 4] == 0;
}

// Bytes of the page at `at` (header, segment table and body), or 0 when it does not fit.
size_t PageSize(const std::vector<unsigned char>& bytes, size_t at) {
    size_t segments = bytes[at + 26];
    if (at + kPageHeader + segments > bytes.size()) return 0;
    size_t size = kPageHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += bytes[at + kPageHeader + i];
    return size;
}

std::vector<unsigned char> ReadRange(std::ifstream& in, std::streamoff from, size_t count) {
    std::vector<unsigned char> bytes(count);
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(in ? count : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    in.clear();
    return bytes;
}

}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff fileSize = in.tellg();
    if (fileSize <= 0) return std::nullopt;
    // The first page holds only the identification packet: "\x01vorbis", the version (0), the
    // channel count (1 byte) and the sample rate (4 bytes).
    std::vector<unsigned char> head = ReadRange(in, 0, kPageHeader + 1 + 30);
    if (head.size() < kPageHeader + 1 + 30 || !IsPageAt(head, 0) || head[5] != kFirstPage || head[26] != 1)
        return std::nullopt;
    const unsigned char* id = &head[kPageHeader + 1];
    if (head[kPageHeader] != 30 || std::memcmp(id, "\x01vorbis", 7) != 0 || ReadLittle(id + 7, 4) != 0)
        return std::nullopt;
    OggVorbisInfo info;
    info.channels = id[11];
    info.frequency = static_cast<int>(ReadLittle(id + 12, 4));
    uint64_t serial = ReadLittle(&head[14], 4);
    // The last page ends the file exactly and closes the same stream; its granule position is the
    // number of frames the stream decodes to.
    size_t tailSize = static_cast<size_t>(std::min<std::streamoff>(fileSize, kMaxPage));
    std::vector<unsigned char> tail = ReadRange(in, fileSize - static_cast<std::streamoff>(tailSize), tailSize);
    if (tail.size() != tailSize) return std::nullopt;
    for (size_t at = tailSize >= kPageHeader ? tailSize - kPageHeader + 1 : 0; at-- > 0;) {
        if (!IsPageAt(tail, at) || PageSize(tail, at) != tailSize - at) continue;
        if (!(tail[at + 5] & kLastPage) || ReadLittle(&tail[at + 14], 4) != serial) return std::nullopt;
        auto granule = static_cast<int64_t>(ReadLittle(&tail[at + 6], 8));
        if (granule < 0 || info.channels <= 0 || info.frequency <= 0) return std::nullopt;
        info.frames = granule;
        return info;
    }
    return std::nullopt;
}

}  // namespace engine
