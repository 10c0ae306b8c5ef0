// The game's sound as a player hears it: a scripted fight runs headless at the pace of the clock
// while OpenAL Soft's wave-file backend records the mix, and the impact clip is found in the
// recording at the frame of the first contact. Without any audio device the game runs silent
// after one warning.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/Consent.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60.0;

class SoundRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("spinforge_sound_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program headless with `args` under the environment `env`; its exit code.
    int Run(const std::string& env, const std::string& args) const {
        std::string command = "env -u ALSOFT_DRIVERS -u ALSOFT_CONF " + env + " '" + SPINFORGE_BINARY +
                              "' --content '" + SPINFORGE_SOURCE_DIR + "/content' --headless --data-dir '" +
                              (root / "data").string() + "' " + args + " >/dev/null 2>'" +
                              (root / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() const {
        std::ifstream in(root / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const fs::path& file, const std::string& text) const { std::ofstream(file) << text; }

    // A clip as mono samples in [-1, 1]; empty when it cannot be read.
    static std::vector<float> Mono(const fs::path& file, engine::Log& log) {
        std::unique_ptr<engine::Object> object = engine::AudioClip::LoadFile(file, log);
        auto* clip = dynamic_cast<engine::AudioClip*>(object.get());
        std::vector<float> out;
        if (!clip || clip->channels <= 0) return out;
        const std::vector<int16_t>& samples = clip->samples();
        for (size_t i = 0; i + clip->channels <= samples.size(); i += clip->channels) {
            float sum = 0.0f;
            for (int c = 0; c < clip->channels; ++c) sum += samples[i + c] / 32768.0f;
            out.push_back(sum);
        }
        return out;
    }

    fs::path root;
};

struct Match {
    double correlation = 0.0;
    long lag = -1;  // samples from the start of the recording
};

// The normalised cross-correlation of `clip` against `recording` at every lag in [from, to).
Match BestMatch(const std::vector<float>& recording, const std::vector<float>& clip, long from, long to) {
    Match best;
    double clipEnergy = 0.0;
    for (float v : clip) clipEnergy += double(v) * v;
    for (long lag = std::max(0L, from); lag < to && lag + long(clip.size()) <= long(recording.size()); ++lag) {
        double dot = 0.0, energy = 0.0;
        for (size_t i = 0; i < clip.size(); ++i) {
            double r = recording[lag + i];
            dot += r * clip[i];
            energy += r * r;
        }
        double c = energy > 0.0 ? dot / std::sqrt(energy * clipEnergy) : 0.0;
        if (c > best.correlation) best = {c, lag};
    }
    return best;
}

TEST_F(SoundRecordingTest, TheImpactIsHeardAtTheFrameOfTheFirstContact) {
    fs::path wav = root / "fight.wav";
    Write(root / "alsoft.conf", "[general]\ndrivers=wave\nfrequency=44100\nperiod_size=256\nchannels=stereo\n"
                                "sample-type=int16\n[wave]\nfile=" + wav.string() + "\n");
    // The level-3 fight: the first contact comes under two seconds after the start.
    Write(root / "fight.input", std::string("wait 0.05\nclick ") + testing_support::kConsentAccept +
                                    "\nclick MainCanvas/MenuHome/ButtonPlay\nwait 0.05\ntap 270 250\nwait 2.6\n");
    ASSERT_EQ(Run("ALSOFT_CONF='" + (root / "alsoft.conf").string() + "'",
                  "--realtime --level 3 --script '" + (root / "fight.input").string() + "' --dump-state '" +
                      (root / "dump.json").string() + "'"),
              0)
        << Stderr();
    nlohmann::json audio = nlohmann::json::parse(std::ifstream(root / "dump.json"))["audio"];
    long contact = audio["firstImpactFrame"];
    double heardAt = audio["firstImpactAudioSeconds"];
    ASSERT_GE(contact, 0) << "no contact in the scripted fight";
    ASSERT_GE(heardAt, 0.0) << "no sound device was open at the contact";

    engine::Log log;
    log.SetStderrEnabled(false);
    std::vector<float> recording = Mono(wav, log);
    // The device's own clock at the contact's frame says where its sound starts in the recording,
    // however busy the machine was; a few frames either way.
    long expected = std::lround(heardAt * kRate);
    ASSERT_GT(long(recording.size()), expected) << "the recording is too short";
    long slack = std::lround(4 * kFrame * kRate);
    Match best;
    std::string which;
    for (const char* name : {"ImpactLight", "ImpactMedium", "ImpactHeavy"}) {
        std::vector<float> clip =
            Mono(fs::path(SPINFORGE_SOURCE_DIR) / "content/Resources/Sounds/Effects" / (std::string(name) + ".ogg"), log);
        ASSERT_FALSE(clip.empty()) << name;
        clip.resize(std::min(clip.size(), size_t(0.1 * kRate)));  // the strike, before other sounds blur it
        Match m = BestMatch(recording, clip, expected - slack, expected + slack);
        if (m.correlation > best.correlation) best = m, which = name;
    }
    EXPECT_GT(best.correlation, 0.6) << "no impact clip near frame " << contact;
    double offsetFrames = (best.lag - expected) / (kFrame * kRate);
    EXPECT_LE(std::fabs(offsetFrames), 3.0) << which << " found " << offsetFrames << " frames from the contact";
}

TEST_F(SoundRecordingTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    ASSERT_EQ(Run("ALSOFT_DRIVERS=no-such-backend", "--autoplay --levels 1"), 0) << Stderr();
    std::string err = Stderr();
    size_t first = err.find("AudioSystem : no audio device could be opened; the game runs without sound");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("AudioSystem", first + 1), std::string::npos) << "one line only";
}

}  // namespace
