// A clip's header read from an Ogg Vorbis file's first and last pages: every shipped clip gets the
// channels, rate and length the decoder gives it, and a file these pages do not describe is left
// to the decoder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// Walks the content folder and its subfolders. The extension must match exactly, and the order of
// the result is whatever the file system gives.
std::vector<fs::path> ShippedClips() {
    std::vector<fs::path> clips;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SPINFORGE_SOURCE_DIR) / "content"))
        if (entry.path().extension() == ".ogg") clips.push_back(entry.path());
    return clips;
}

TEST(OggVorbisInfoTest, EveryShippedClipHasTheLengthItDecodesTo) {
    engine::Log log;
    std::vector<fs::path> clips = ShippedClips();
    ASSERT_FALSE(clips.empty());
    for (const fs::path& file : clips) {
        std::optional<engine::OggVorbisInfo> info = engine::ReadOggVorbisInfo(file);
        // Ends the test at the first clip without a header, because info is dereferenced below.
        ASSERT_TRUE(info) << file;
        std::unique_ptr<engine::Object> object = engine::AudioClip::LoadFile(file, log);
        auto* clip = dynamic_cast<engine::AudioClip*>(object.get());
        ASSERT_NE(clip, nullptr) << file;
        // Taken before samples() is called, so that the second length() call below can show that
        // decoding leaves the length unchanged.
        float header = clip->length();
        const std::vector<int16_t>& samples = clip->samples();  // decoded by libsndfile
        ASSERT_FALSE(samples.empty()) << file;
        // The samples of all channels lie in one array, so 1000 stereo frames make 2000 values.
        EXPECT_EQ(static_cast<int64_t>(samples.size()), info->frames * info->channels) << file;
        EXPECT_EQ(clip->length(), header) << file;
        EXPECT_EQ(clip->channels, info->channels) << file;
        EXPECT_GT(clip->frequency, 0) << file;
    }
}

TEST(OggVorbisInfoTest, FilesTheTwoPagesDoNotDescribeAreLeftToTheDecoder) {
    std::vector<fs::path> clips = ShippedClips();
    ASSERT_FALSE(clips.empty());
    std::ifstream in(clips.front(), std::ios::binary);
    const std::vector<char> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Keeps the fixed offsets used below (58, 29 and 27 from the end) inside the file.
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    // The first page is 58 bytes long: a 27-byte page header, one segment size and the 30-byte
    // identification packet.
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut after the first page", {good.begin(), good.begin() + 58}},
        {"cut inside the last page", {good.begin(), good.end() - 1}},
        {"not Ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    cases.push_back({"not Vorbis", good});
    // The packet starts at byte 28 with its type, so byte 29 is the "v".
    cases.back().bytes[29] = 'X';  // the identification packet's "vorbis"
    cases.push_back({"last page not the stream's end", good});
    // Searches backwards for the last page's "OggS". Starting 27 bytes from the end, the size of a
    // page header without its segment table, keeps at + 5 in range.
    for (size_t at = good.size() - 27; at > 0; --at)
        if (good[at] == 'O' && good[at + 1] == 'g' && good[at + 2] == 'g' && good[at + 3] == 'S') {
            // Byte 5 of a page header holds its flags, and 0x04 marks the end of the stream.
            cases.back().bytes[at + 5] &= ~0x04;
            break;
        }
    // The process id keeps test processes running at the same time off each other's file.
    fs::path file = fs::temp_directory_path() / ("ogginfo_" + std::to_string(getpid()) + ".ogg");
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so the bytes are written out before the file is
            // read.
            std::ofstream out(file, std::ios::binary);
            out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        EXPECT_FALSE(engine::ReadOggVorbisInfo(file)) << c.what;
    }
    fs::remove(file);
    EXPECT_FALSE(engine::ReadOggVorbisInfo(file)) << "missing";
}

}  // namespace
