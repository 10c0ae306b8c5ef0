// The sound service on the hub, with a small clip folder: the repeat delay per channel, channel
// keys, looping and pitch, the player's and the configuration's switches, music with its pause,
// resume and missing tracks, and a 3-D channel whose object was destroyed.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/SoundManager.h"
#include "data/SoundResourcesManager.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

class SoundManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        engine.resources.SetContentRoot(
            (std::filesystem::path(SPINFORGE_SOURCE_DIR) / "tests/fixtures/content_sound").string());
        ZolvaManager& hub = Launch();
        engine::GameObject& object = Make("SoundManager", &hub.gameObject());
        sound = &object.AddComponent<SoundManager>();
        hub.soundManager = sound;
        data = hub.dataManager.Get();
        Frames(1);
        brokenLoadWarnings = engine.log.Count("AudioClip : cannot read ") +
                             engine.log.Count("Broken.wav") * 100;
        engine.log.ClearCapture();
    }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    int Sounding(const char* channel) {
        engine::AudioSource* s = sound->GetEffectAudioSource(channel);
        return s ? s->oneShotCount() + (s->isPlaying() ? 1 : 0) : 0;
    }

    SoundManager* sound = nullptr;
    ZolvaDataManager* data = nullptr;
    int brokenLoadWarnings = 0;  // lines about the damaged clip, 101 when one line names it
};

TEST_F(SoundManagerTest, RepeatDelayHoldsEachChannel) {
    struct Case {
        const char* what;
        float gap;  // seconds between the two plays
        const char* secondKey;
        int expected;
    };
    const Case cases[] = {
        {"0.01 s apart, same channel", 1.0f / 60.0f, "", 1},
        {"0.05 s apart, same channel", 3.0f / 60.0f, "", 2},
        {"0.01 s apart, two keys", 1.0f / 60.0f, "B", 2},
    };
    for (const Case& c : cases) {
        sound->PlayEffect("Tone", 1.0f, "", 0.03f);
        Wait(c.gap);
        sound->PlayEffect("Tone", 1.0f, c.secondKey, 0.03f);
        int heard = Sounding("Tone") + (c.secondKey[0] ? Sounding("ToneB") : 0);
        EXPECT_EQ(heard, c.expected) << c.what;
        sound->StopEffect("Tone");
        if (c.secondKey[0]) sound->StopEffect("ToneB");
        Wait(0.1f);
    }
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(SoundManagerTest, LoopPitchPauseAndStopOnAChannel) {
    sound->PlayEffect("Tone", 0.5f, 1.5f, true, "Loop", 0.03f);
    engine::AudioSource* loop = sound->GetEffectAudioSource("ToneLoop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->gameObject().name(), "AudioSourceEffects-Tone");
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->loop);
    EXPECT_FLOAT_EQ(loop->pitch, 1.5f);
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);

    sound->PauseEffect("ToneLoop");
    EXPECT_TRUE(loop->isPaused());
    sound->UnPauseEffect("ToneLoop");
    EXPECT_TRUE(loop->isPlaying());
    sound->StopEffect("ToneLoop");
    EXPECT_FALSE(loop->isPlaying());

    // Pausing a one-shot channel is an error; so are names that were never played.
    sound->PlayEffect("Tone");
    sound->PauseEffect("Tone");
    EXPECT_EQ(engine.log.Count("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Tone"), 1);
    sound->StopEffect("Nothing");
    EXPECT_EQ(sound->GetEffectAudioSource("Nothing"), nullptr);
    EXPECT_EQ(engine.log.Count("[SOUNDMANAGER] EFFECT NOT FOUND Nothing"), 2);
}

TEST_F(SoundManagerTest, SwitchesOffMeanSilenceWithoutALine) {
    struct Case {
        const char* what;
        bool config, player;
    };
    for (const Case& c : {Case{"player off", true, false}, Case{"configuration off", false, true}}) {
        config.SoundEffect = c.config;
        data->SetSoundEffect(c.player);
        sound->PlayEffect("Tone");
        sound->PlayEffect("NoSuchClip");
        EXPECT_EQ(engine.audio.busyVoiceCount(), 0) << c.what;
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0) << c.what;
    }
    config.SoundEffect = true;
    data->SetSoundEffect(true);
    sound->PlayEffect("NoSuchClip");
    EXPECT_EQ(engine.log.Count("[SOUNDMANAGER] EFFECT NOT FOUND NoSuchClip"), 1);

    // Switched off while a loop plays: it stops on the next frame.
    sound->PlayEffect("Tone", 1.0f, 1.0f, true, "", 0.03f);
    data->SetSoundEffect(false);
    Frames(1);
    EXPECT_EQ(engine.audio.busyVoiceCount(), 0);
}

TEST_F(SoundManagerTest, MusicPlaysPausesForAnAdAndFollowsTheSetting) {
    sound->PlayMusic("Song", 0.4f);
    engine::AudioSource* music = sound->musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject().name(), "AudioSourceMusics");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.4f);

    // A missing track is an error and the current one goes on.
    sound->PlayMusic("NoSuchSong", 1.0f);
    EXPECT_EQ(engine.log.Count("[SOUNDMANAGER] MUSIC NOT FOUND NoSuchSong"), 1);
    EXPECT_EQ(sound->musicName(), "Song");
    EXPECT_TRUE(music->isPlaying());

    // An ad pauses it; afterwards it resumes only if music is still allowed.
    sound->PauseMusic();
    EXPECT_TRUE(music->isPaused());
    data->SetSoundMusic(false);
    sound->UnPauseMusic();
    EXPECT_TRUE(music->isPaused());
    data->SetSoundMusic(true);
    sound->UnPauseMusic();
    EXPECT_TRUE(music->isPlaying());

    // The setting switched by anything is obeyed on the next frame.
    data->SetSoundMusic(false);
    Frames(1);
    EXPECT_TRUE(music->isPaused());
    data->SetSoundMusic(true);
    Frames(1);
    EXPECT_TRUE(music->isPlaying());

    // Stopped music stays silent on resume.
    sound->StopMusic();
    sound->UnPauseMusic();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, MusicAskedForWhileOffStartsWhenSwitchedOn) {
    data->SetSoundMusic(false);
    Frames(1);
    sound->PlayMusic("Other", 0.5f);
    EXPECT_TRUE(sound->musicSource() == nullptr || !sound->musicSource()->isPlaying());
    data->SetSoundMusic(true);
    sound->CheckStartStopMusic();
    ASSERT_NE(sound->musicSource(), nullptr);
    EXPECT_TRUE(sound->musicSource()->isPlaying());
    EXPECT_EQ(sound->musicName(), "Other");
}

TEST_F(SoundManagerTest, SpatialChannelFollowsItsObjectAndIsMadeAgainWhenTheObjectIsGone) {
    engine::GameObject& top = Make("Top");
    sound->PlayEffect("Tone", 1.0f, 1.0f, &top.transform(), 25.0f, false, "3D", 0.03f);
    engine::AudioSource* first = sound->GetEffectAudioSource("Tone3D");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &top);
    EXPECT_TRUE(first->isSpatial());
    EXPECT_FLOAT_EQ(first->maxDistance, 25.0f);
    EXPECT_EQ(first->rolloffMode, engine::AudioRolloffMode::Custom);

    engine.scene.Destroy(top);
    Wait(0.1f);
    EXPECT_EQ(sound->GetEffectAudioSource("Tone3D"), nullptr) << "the source went with its object";

    engine::GameObject& next = Make("NextTop");
    sound->PlayEffect("Tone", 1.0f, 1.0f, &next.transform(), 25.0f, false, "3D", 0.03f);
    engine::AudioSource* second = sound->GetEffectAudioSource("Tone3D");
    ASSERT_NE(second, nullptr) << "the channel has a new source";
    EXPECT_EQ(Sounding("Tone3D"), 1);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(SoundManagerTest, LoadsClipsByNameAndADamagedFileIsOneWarning) {
    Zolva::SoundResourcesManager& rc = *sound->resources();
    EXPECT_EQ(rc.gameObject().name(), "SoundResourcesManager");
    EXPECT_EQ(rc.effects.count("Tone"), 1u);
    EXPECT_EQ(rc.effects.count("Broken"), 0u);
    EXPECT_EQ(rc.musics.size(), 2u);
    EXPECT_EQ(brokenLoadWarnings, 101) << "one line, naming the file";
    // Its effect stays silent, as any missing name does, and the rest plays.
    sound->PlayEffect("Broken");
    EXPECT_EQ(engine.log.Count("[SOUNDMANAGER] EFFECT NOT FOUND Broken"), 1);
    sound->PlayEffect("Tone");
    EXPECT_EQ(Sounding("Tone"), 1);
}

}  // namespace
}  // namespace services_test
