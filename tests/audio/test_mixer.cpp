// The mixer: volumes and mute, the limit of voices, cooldowns, the bed's crossfade, and a sum of
// loud sounds kept within full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/mixer.h"

using namespace audio;

namespace {

const Bank& bank() {
    static Bank b;
    b.render_all();
    return b;
}

// Mono blocks out of a mixer, with its gains settled by a first block of nothing.
struct MixerTest : ::testing::Test {
    Mixer mixer{bank()};
    std::vector<float> block(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        mixer.mix(out.data(), frames, 1);
        return out;
    }
    void settle(const Levels& l) {
        mixer.set_levels(l);
        block(64);
    }
};

float peak(const std::vector<float>& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

}  // namespace

TEST_F(MixerTest, EffectsPlayAtTheirVolumeTimesTheMasterAndNotAtAllWhenMuted) {
    const std::vector<float>& coin = bank().sound(Sound::coins_sale);
    const int n = static_cast<int>(coin.size());
    struct Case {
        Levels levels;
        float gain;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f, false}, 1.0f},  {{1.0f, 0.5f, 1.0f, false}, 0.5f},
        {{0.5f, 0.5f, 1.0f, false}, 0.25f}, {{1.0f, 0.0f, 1.0f, false}, 0.0f},
        {{1.0f, 1.0f, 1.0f, true}, 0.0f},
    };
    for (const Case& c : cases) {
        settle(c.levels);
        ASSERT_TRUE(mixer.play(Sound::coins_sale));
        const std::vector<float> out = block(n);
        for (int i = 0; i < n; i += 97)
            ASSERT_NEAR(out[static_cast<size_t>(i)], c.gain * coin[static_cast<size_t>(i)], 1e-6)
                << "master " << c.levels.master << " effects " << c.levels.effects << " mute "
                << c.levels.mute << " at " << i;
        block(RATE);  // past the cooldown
    }
}

TEST_F(MixerTest, AVolumeChangeGlidesOverOneBlockInsteadOfJumping) {
    settle({1.0f, 1.0f, 1.0f, false});
    mixer.play(Sound::explosion);
    block(480);
    mixer.set_levels({1.0f, 0.0f, 1.0f, false});
    const std::vector<float> out = block(480);
    const std::vector<float>& boom = bank().sound(Sound::explosion);
    // Halfway through the block the effects are at half their level, and at its end all but gone.
    EXPECT_NEAR(out[240], 0.5f * boom[480 + 240], 0.01f);
    EXPECT_LT(std::fabs(out[479]), 0.01f);
}

TEST_F(MixerTest, ABurstOfOneSoundIsHeardOnceUntilItsCooldownPasses) {
    settle({});
    int started = 0;
    for (int i = 0; i < 50; ++i) started += mixer.play(Sound::factory_item);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(mixer.voices(), 1);
    const int cooldown = static_cast<int>(recipe_of(Sound::factory_item).cooldown * RATE);
    block(cooldown - 1);
    EXPECT_FALSE(mixer.play(Sound::factory_item));
    block(1);
    EXPECT_TRUE(mixer.play(Sound::factory_item));
    // Another sound is not held back by this one's cooldown.
    EXPECT_TRUE(mixer.play(Sound::coins_sale));
}

TEST_F(MixerTest, AMuteMixerCountsTheBurstSoUnmutingBringsNothingBack) {
    settle({0.8f, 0.8f, 0.5f, true});
    EXPECT_TRUE(mixer.play(Sound::factory_item));
    settle({0.8f, 0.8f, 0.5f, false});
    EXPECT_FALSE(mixer.play(Sound::factory_item));
}

TEST_F(MixerTest, NoMoreThanTheVoiceLimitSoundAtOnceAndTheOldestGivesWay) {
    settle({});
    // The long boss horn first, then more sounds than there are voices.
    ASSERT_TRUE(mixer.play(Sound::boss_arrives));
    block(RATE / 2);
    const Sound others[] = {Sound::hit,      Sound::bite,   Sound::critical, Sound::miss,
                            Sound::stun,     Sound::cannon, Sound::ring,     Sound::shield_hit,
                            Sound::hull_hit, Sound::swing};
    for (Sound s : others) EXPECT_TRUE(mixer.play(s));
    EXPECT_EQ(mixer.voices(), Mixer::MAX_VOICES);
    // The horn was furthest along, so it went first: after the short sounds end nothing is left.
    block(RATE);
    EXPECT_EQ(mixer.voices(), 0);
}

TEST_F(MixerTest, LoudSoundsTogetherStayWithinFullScale) {
    settle({1.0f, 1.0f, 1.0f, false});
    mixer.set_bed(Bed::flight);
    for (Sound s : {Sound::explosion, Sound::critical, Sound::hull_hit, Sound::bite, Sound::hit,
                    Sound::boss_arrives, Sound::assembly_critical, Sound::level_up})
        mixer.play(s);
    EXPECT_LE(peak(block(RATE)), 1.0f);
}

TEST_F(MixerTest, TheBedFadesInAndCrossfadesToTheNextAtTheAmbienceVolume) {
    settle({1.0f, 1.0f, 0.5f, false});
    mixer.set_bed(Bed::kessra);
    const int fade = static_cast<int>(Mixer::CROSSFADE * RATE);
    block(fade + RATE);
    const std::vector<float>& dunes = bank().bed(Bed::kessra);
    std::vector<float> out = block(1000);
    const size_t at = static_cast<size_t>(fade) + RATE;
    for (size_t i = 0; i < 1000; i += 50) ASSERT_NEAR(out[i], 0.5f * dunes[at + i], 1e-5) << i;

    mixer.set_bed(Bed::orrin);
    EXPECT_EQ(mixer.bed(), Bed::orrin);
    block(fade / 2);
    // Halfway: both are heard, so the output is neither bed alone.
    out = block(1000);
    const std::vector<float>& ice = bank().bed(Bed::orrin);
    double off_ice = 0.0;
    for (size_t i = 0; i < 1000; ++i) off_ice += std::fabs(out[i] - 0.5f * ice[fade / 2 + i]);
    EXPECT_GT(off_ice, 1.0);
    block(fade);
    out = block(1000);
    const size_t ice_at = static_cast<size_t>(fade / 2) + 1000 + static_cast<size_t>(fade);
    for (size_t i = 0; i < 1000; i += 50) ASSERT_NEAR(out[i], 0.5f * ice[ice_at + i], 1e-5) << i;

    mixer.set_bed(std::nullopt);
    block(fade + 10);
    EXPECT_EQ(peak(block(1000)), 0.0f);
}

TEST(Mixer, PlaysNothingUntilTheBankIsRendered) {
    Bank empty;
    Mixer mixer(empty);
    EXPECT_FALSE(mixer.play(Sound::coins_sale));
    mixer.set_bed(Bed::valun);
    std::vector<float> out(960, 1.0f);
    mixer.mix(out.data(), 480, 2);
    EXPECT_EQ(peak(out), 0.0f);
}
