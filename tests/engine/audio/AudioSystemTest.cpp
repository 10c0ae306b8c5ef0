// The engine's sound output, rendered through an OpenAL Soft loopback device so the samples can
// be read: world axes reach the device the right way round (a sound on the listener's right is
// louder on the right), 3-D sounds fade to silence at their maximum distance, pitch and loop act
// on what is heard, voices end with their clip or their source, and clips from files decode when
// first played.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kRate = 48000;

struct Levels {
    double left = 0.0, right = 0.0;
    double total() const { return left + right; }
};

class AudioSystemTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.audio.OpenLoopback(kRate));
        clip = MakeClip(0.5f);
        engine::GameObject& ear = Make("Ear");
        ear.AddComponent<engine::AudioListener>();
        listener = &ear.transform();
    }

    // A 0.5 s mono sine of 500 Hz at a quarter of full scale.
    std::unique_ptr<engine::AudioClip> MakeClip(float seconds) {
        auto c = std::make_unique<engine::AudioClip>();
        c->channels = 1;
        c->frequency = kRate;
        std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 500.0 * i / kRate));
        c->SetSamples(std::move(samples));
        return c;
    }

    engine::AudioSource& Source(const glm::vec3& at, bool spatial) {
        engine::GameObject& o = Make("Source");
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<engine::AudioSource>();
        s.spatialBlend = spatial ? 1.0f : 0.0f;
        s.maxDistance = 20.0f;
        s.rolloffMode = engine::AudioRolloffMode::Custom;
        return s;
    }

    // Mean absolute level of each channel over the next `seconds`.
    Levels Render(float seconds) {
        std::vector<float> out;
        int frames = static_cast<int>(seconds * kRate);
        engine.audio.Render(out, frames);
        Levels l;
        for (int i = 0; i < frames; ++i) {
            l.left += std::fabs(out[2 * i]) / frames;
            l.right += std::fabs(out[2 * i + 1]) / frames;
        }
        return l;
    }

    Levels OneShotFrom(const glm::vec3& at) {
        Source(at, true).PlayOneShot(*clip);
        Frames(1);
        return Render(0.1f);
    }

    std::unique_ptr<engine::AudioClip> clip;
    engine::Transform* listener = nullptr;
};

TEST_F(AudioSystemTest, ASoundOnTheListenersRightIsLouderOnTheRight) {
    struct Case {
        const char* what;
        glm::vec3 listenerForward;
        glm::vec3 source;
        bool rightLouder;
    };
    const Case cases[] = {
        {"facing +z, source at +x", {0, 0, 1}, {5, 0, 0}, true},
        {"facing +z, source at -x", {0, 0, 1}, {-5, 0, 0}, false},
        {"facing -z, source at +x", {0, 0, -1}, {5, 0, 0}, false},
        {"facing +x, source ahead-right at -z", {1, 0, 0}, {2, 0, -5}, true},
    };
    for (const Case& c : cases) {
        listener->SetForward(c.listenerForward);
        Levels l = OneShotFrom(c.source);
        EXPECT_GT(l.total(), 0.01) << c.what;
        EXPECT_EQ(l.right > 2.0 * l.left, c.rightLouder) << c.what << " L " << l.left << " R " << l.right;
        EXPECT_EQ(l.left > 2.0 * l.right, !c.rightLouder) << c.what;
        Render(0.5f);
    }
}

TEST_F(AudioSystemTest, CustomRollOffFadesToSilenceAtTheMaximumDistance) {
    double near = OneShotFrom({0, 0, 1}).total();
    Render(0.5f);
    double half = OneShotFrom({0, 0, 10.5f}).total();
    Render(0.5f);
    double beyond = OneShotFrom({0, 0, 25}).total();
    EXPECT_GT(near, 0.01);
    EXPECT_NEAR(half / near, 0.5, 0.1);
    EXPECT_LT(beyond, near * 0.001);
}

TEST_F(AudioSystemTest, AClipFromAFileDecodesWhenFirstPlayedAndAgainWhenAskedLater) {
    const std::vector<int16_t>& written = clip->samples();
    // A mono 16-bit wave file of the fixture's clip.
    auto le = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("clip_" + std::to_string(getpid()) + ".wav");
    {
        std::ofstream out(file, std::ios::binary);
        uint32_t bytes = static_cast<uint32_t>(written.size() * 2);
        out.write("RIFF", 4), le(out, 36 + bytes, 4), out.write("WAVEfmt ", 8), le(out, 16, 4);
        le(out, 1, 2), le(out, 1, 2), le(out, kRate, 4), le(out, kRate * 2, 4), le(out, 2, 2), le(out, 16, 2);
        out.write("data", 4), le(out, bytes, 4);
        out.write(reinterpret_cast<const char*>(written.data()), bytes);
    }
    std::unique_ptr<engine::Object> object = engine::AudioClip::LoadFile(file, engine.log);
    auto* loaded = dynamic_cast<engine::AudioClip*>(object.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->length(), 0.5f);  // from the header, before any decoding
    Source({0, 0, 1}, false).PlayOneShot(*loaded);
    Frames(1);
    EXPECT_GT(Render(0.1f).total(), 0.01);
    // The device took its copy and the samples were let go; asked for, they come from the file again.
    EXPECT_EQ(loaded->samples(), written);
    loaded->ReleaseSamples();
    std::filesystem::remove(file);
    EXPECT_TRUE(loaded->samples().empty());
    clip->ReleaseSamples();  // samples made in code have no file to come back from: they stay
    EXPECT_EQ(clip->samples().size(), written.size());
}

TEST_F(AudioSystemTest, PlainSoundsIgnoreDistanceAndFollowTheirVolume) {
    engine::AudioSource& far = Source({0, 0, 400}, false);
    far.PlayOneShot(*clip);
    Frames(1);
    double full = Render(0.1f).total();
    far.volume = 0.25f;
    Frames(1);
    Render(0.05f);  // the device glides to a new gain over its first block
    EXPECT_NEAR(Render(0.1f).total() / full, 0.25, 0.03) << "a volume change reaches what plays";
}

TEST_F(AudioSystemTest, PitchShortensTheClipAndLoopKeepsItGoing) {
    auto heard = [&](engine::AudioSource& s) {
        // Heard 0.4 s in: a 0.5 s clip at pitch 2 has ended; a looping one goes on.
        s.clip = engine::AssetRef<engine::AudioClip>(clip.get());
        s.Play();
        Frames(1);
        Render(0.4f);
        bool sounding = Render(0.05f).total() > 0.01;
        s.Stop();
        return sounding;
    };
    engine::AudioSource& s = Source({0, 0, 0}, false);
    EXPECT_TRUE(heard(s)) << "pitch 1";
    s.pitch = 2.0f;
    EXPECT_FALSE(heard(s)) << "pitch 2";
    s.loop = true;
    EXPECT_TRUE(heard(s)) << "pitch 2, looping";
    s.loop = false;
    s.pitch = 1.0f;
    s.clip = engine::AssetRef<engine::AudioClip>(clip.get());
    s.Play();
    s.Pause();
    Frames(1);
    EXPECT_TRUE(s.isPaused());
    EXPECT_LT(Render(0.05f).total(), 1e-4) << "paused";
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSystemTest, VoicesEndWithTheirClipOrTheirSourceAndTheOldestOneShotGivesWay) {
    engine::AudioSource& s = Source({0, 0, 0}, false);
    for (int i = 0; i < engine::AudioSystem::kVoiceCount + 8; ++i) s.PlayOneShot(*clip);
    EXPECT_EQ(engine.audio.busyVoiceCount(), engine::AudioSystem::kVoiceCount);
    EXPECT_EQ(s.oneShotCount(), engine::AudioSystem::kVoiceCount);
    // Rendering past the clip's end lets the voices finish; the next frame gives them back.
    Render(0.6f);
    Frames(1);
    EXPECT_EQ(engine.audio.busyVoiceCount(), 0);

    s.PlayOneShot(*clip);
    engine.scene.Destroy(s.gameObject());
    Frames(1);
    EXPECT_EQ(engine.audio.busyVoiceCount(), 0) << "a destroyed source is silent at once";
    EXPECT_LT(Render(0.05f).total(), 1e-4);
}

// A headless run with no backend asked for plays on a device that nothing renders: its voices
// end when their clip's length has passed in game time, however fast the frames run.
class SilentAudioTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        unsetenv("ALSOFT_DRIVERS");
        unsetenv("ALSOFT_CONF");
        clip.channels = 1;
        clip.frequency = kRate;
        clip.SetSamples(std::vector<int16_t>(kRate / 2));  // 0.5 s
    }

    engine::AudioClip clip;
};

TEST_F(SilentAudioTest, HeadlessVoicesEndInGameTime) {
    auto& source = Make("Source").AddComponent<engine::AudioSource>();
    source.PlayOneShot(clip);
    source.pitch = 2.0f;
    source.PlayOneShot(clip);  // twice as fast: 0.25 s
    source.clip = engine::AssetRef<engine::AudioClip>(&clip);
    source.loop = true;
    source.Play();
    ASSERT_TRUE(engine.audio.isOpen());
    EXPECT_EQ(engine.audio.busyVoiceCount(), 3);
    Frames(14);  // 0.233 s
    EXPECT_EQ(engine.audio.busyVoiceCount(), 3);
    Frames(2);  // 0.267 s
    EXPECT_EQ(engine.audio.busyVoiceCount(), 2) << "the faster one-shot ended";
    Frames(16);  // 0.533 s
    EXPECT_EQ(engine.audio.busyVoiceCount(), 1) << "both one-shots ended";
    Frames(120);
    EXPECT_TRUE(source.isPlaying()) << "a looped clip plays on";
    EXPECT_EQ(engine.audio.deviceSeconds(), 0.0) << "nothing is mixed";
    EXPECT_EQ(engine.audio.deviceName(), "silent");
}

// Pausing holds a silent voice past its clip's end; once resumed after that, it ends at the next step.
TEST_F(SilentAudioTest, APausedVoiceWaitsForItsSource) {
    auto& source = Make("Source").AddComponent<engine::AudioSource>();
    source.clip = engine::AssetRef<engine::AudioClip>(&clip);
    source.Play();
    source.PlayOneShot(clip);
    EXPECT_EQ(source.oneShotCount(), 1);
    Frames(6);
    source.Pause();
    EXPECT_TRUE(source.isPaused());
    EXPECT_FALSE(source.isPlaying());
    Frames(60);  // 1.1 s
    EXPECT_TRUE(source.isPaused()) << "a paused voice does not end";
    EXPECT_EQ(source.oneShotCount(), 0) << "the one-shot played on and ended";
    EXPECT_EQ(engine.audio.busyVoiceCount(), 1);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine.audio.busyVoiceCount(), 0);
}

}  // namespace
